#include <gtest/gtest.h>

#include <QApplication>

namespace {

// One application object for the whole test program, made before the first
// test that needs widgets.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_editor";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
};
::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
