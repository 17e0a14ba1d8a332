// Lays out the demo folder; see DemoData.h.
int main() { return 0; }
