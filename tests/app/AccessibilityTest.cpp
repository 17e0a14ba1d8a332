// SPDX-License-Identifier: GPL-3.0-or-later
// Every control of the window stands in the accessibility tree as a screen
// reader or any AT-SPI client reads it: reached from the window's interface,
// with its role, its name (captions, buttons, option buttons, frames), its
// text (the boxes' values) and its state (editable where the user may type,
// read-only where a box is locked, checked where an option is on), and each
// list line a child of its list with its text, ticked where it is ticked.
// The captions a frame paints itself stand there as their labels did.

#include "ControllerFixture.h"
#include "app/Layout.h"
#include "widgets/Frame.h"
#include "widgets/StaticCaption.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace karuvel::testing {
namespace {

class AccessibilityTest : public ControllerFixture {
 protected:
  // The widgets reached from `root` through the interfaces' children, and
  // the interfaces that stand for no widget.
  static void Reach(QAccessibleInterface* root, std::set<QObject*>& reached,
                    std::set<QAccessibleInterface*>& without, int depth = 0) {
    if (root == nullptr || depth > 16) return;
    if (root->object() != nullptr) {
      reached.insert(root->object());
    } else {
      without.insert(root);
    }
    for (int i = 0; i < root->childCount(); ++i) Reach(root->child(i), reached, without, depth + 1);
  }

  // What is wrong with a painted caption's interface, or "": it reads as a
  // label of that text in that place did.
  static std::string Problem(const StaticCaption& caption) {
    QAccessibleInterface* face = caption.accessibleInterface();
    if (face == nullptr || !face->isValid()) return "no interface";
    if (face->role() != QAccessible::StaticText) return "not a static text";
    if (face->text(QAccessible::Name) != caption.text())
      return "the name reads \"" + face->text(QAccessible::Name).toStdString() + "\"";
    const QWidget* frame = caption.parentWidget();
    if (face->rect() !=
        QRect(frame->mapToGlobal(caption.geometry().topLeft()), caption.geometry().size()))
      return "not where it is painted";
    const QAccessible::State state = face->state();
    if (state.invisible || !state.readOnly || state.focusable) return "not a shown read-only text";
    if (face->parent() == nullptr || face->parent()->object() != frame) return "not its frame's";
    return "";
  }

  // What is wrong with one control's interface, or "".
  static std::string Problem(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr || !face->isValid()) return "no interface";
    const QAccessible::State state = face->state();
    auto differs = [](const char* what, const QString& read, const QString& shown) {
      return QStringLiteral("%1 reads \"%2\", not \"%3\"").arg(what, read, shown).toStdString();
    };
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
      if (face->role() != QAccessible::EditableText) return "not an editable text";
      if (face->text(QAccessible::Value) != box->text())
        return differs("the value", face->text(QAccessible::Value), box->text());
      QAccessibleTextInterface* text = face->textInterface();
      if (text == nullptr) return "no text interface";
      if (text->text(0, text->characterCount()) != box->text())
        return differs("the text", text->text(0, text->characterCount()), box->text());
      if (bool(state.readOnly) != box->isReadOnly()) return "read-only is not as the box";
      if (!box->isReadOnly() && face->editableTextInterface() == nullptr)
        return "an editable box without an editable text interface";
      return "";
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      if (face->role() != QAccessible::StaticText) return "not a static text";
      if (face->text(QAccessible::Name) != label->text())
        return differs("the name", face->text(QAccessible::Name), label->text());
      return "";
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      const QString caption = QString(button->text()).remove(u'&');
      if (face->text(QAccessible::Name) != caption)
        return differs("the name", face->text(QAccessible::Name), caption);
      if (button->isCheckable()) {
        // An option button of a group that may have none on is not
        // auto-exclusive, and Qt names its role a check box.
        if (face->role() != QAccessible::RadioButton && face->role() != QAccessible::CheckBox)
          return "neither a radio button nor a check box";
        if (!state.checkable) return "not checkable";
        if (bool(state.checked) != button->isChecked()) return "checked is not as the button";
      } else if (face->role() != QAccessible::Button) {
        return "not a button";
      }
      if (bool(state.disabled) == button->isEnabled()) return "enabled is not as the button";
      return "";
    }
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
      if (face->role() != QAccessible::Grouping) return "not a grouping";
      if (face->text(QAccessible::Name) != frame->title())
        return differs("the name", face->text(QAccessible::Name), frame->title());
      return "";
    }
    if (auto* list = qobject_cast<ListBox*>(widget)) {
      if (face->role() != QAccessible::List) return "not a list";
      QAccessibleTableInterface* table = face->tableInterface();
      if (table == nullptr) return "no table interface";
      if (table->rowCount() != list->count() || face->childCount() != list->count())
        return "its lines are not all in the tree";
      const auto* ticks = qobject_cast<CheckListBox*>(list);
      for (int row = 0; row < list->count(); ++row) {
        QAccessibleInterface* line = table->cellAt(row, 0);
        if (line == nullptr) return "line " + std::to_string(row) + " has no interface";
        const std::string at = "line " + std::to_string(row);
        const QModelIndex entry = list->model()->index(row, 0);
        if (line->text(QAccessible::Name) != list->entryText(row))
          return at + ": " +
                 differs("the name", line->text(QAccessible::Name), list->entryText(row));
        if (bool(line->state().selected) != (row == list->currentRow()))
          return at + ": selected is not as the list";
        // A line with a tick box; the lines of a list without ticks have none.
        if ((entry.flags() & Qt::ItemIsUserCheckable) && entry.data(Qt::CheckStateRole).isValid()) {
          if (!line->state().checkable) return at + " is not checkable";
          if (bool(line->state().checked) !=
              (entry.data(Qt::CheckStateRole).toInt() == Qt::Checked))
            return at + ": ticked is not as the entry";
        }
        if (bool(line->state().checkable) != (ticks != nullptr))
          return at + (ticks != nullptr ? " has no tick box" : " has a tick box");
        if (ticks != nullptr && bool(line->state().checked) != ticks->isTicked(row))
          return at + ": ticked is not as the list";
      }
      return "";
    }
    return "";
  }
};

TEST_F(AccessibilityTest, EveryControlIsInTheTreeWithItsNameTextAndState) {
  StartAndShow();
  // Some state to read: a line other than the first, a ticked reference.
  form->lstBusyo->setCurrentRow(2);
  QCoreApplication::processEvents();
  if (auto* references = form->findChild<CheckListBox*>(QStringLiteral("lstB_No"))) {
    if (references->count() > 3) references->setTicked(3, true);
  }

  std::set<QObject*> reached;
  std::set<QAccessibleInterface*> without;
  Reach(QAccessible::queryAccessibleInterface(form.get()), reached, without);
  int controls = 0;
  for (const Frame* frame : form->findChildren<Frame*>()) {
    for (const Frame::PlacedCaption& placed : frame->captions()) {
      ++controls;
      const std::string name = placed.caption->objectName().toStdString();
      EXPECT_TRUE(without.count(placed.caption->accessibleInterface()))
          << name << " is not in the window's accessibility tree";
      EXPECT_EQ(Problem(*placed.caption), "") << name;
    }
  }
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QLineEdit*>(widget) || qobject_cast<QLabel*>(widget) ||
                         qobject_cast<QAbstractButton*>(widget) ||
                         qobject_cast<QGroupBox*>(widget) || qobject_cast<ListBox*>(widget);
    if (!control || !widget->isVisible()) continue;
    ++controls;
    const std::string name = widget->objectName().toStdString();
    EXPECT_TRUE(reached.count(widget)) << name << " is not in the window's accessibility tree";
    EXPECT_EQ(Problem(widget), "") << name;
  }
  // The window's boxes, captions, buttons, option buttons, frames and lists.
  EXPECT_GT(controls, 150);
}

// A screen reader walks the tree both ways: each node is the child its
// parent names at its index, and a frame's children come in the order the
// form lays them out, its painted captions among its widgets.
TEST_F(AccessibilityTest, FramesListTheirCaptionsAndControlsInTheFormsOrder) {
  StartAndShow();
  std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                             int depth) {
    if (depth > 3) return;  // the lists' lines are Qt's own
    for (int i = 0; i < node->childCount(); ++i) {
      QAccessibleInterface* child = node->child(i);
      ASSERT_NE(child, nullptr) << node->text(QAccessible::Name).toStdString() << " child " << i;
      EXPECT_EQ(node->indexOfChild(child), i) << child->text(QAccessible::Name).toStdString();
      EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
      walk(child, depth + 1);
    }
  };
  walk(QAccessible::queryAccessibleInterface(form.get()), 0);

  for (const Frame* frame : {form->Frame2, form->Frame3, form->Frame4}) {
    const std::string frameName = frame->objectName().toStdString();
    QStringList laidOut;
    for (const ControlRow& row : MainWindowLayout()) {
      if (row.parent.name == nullptr || frameName != row.parent.name || (row.flags & kOnDemand))
        continue;
      const QString name = QString::fromUtf8(row.name);
      laidOut.append(row.index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(row.index));
    }
    QStringList listed;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<Frame*>(frame));
    for (int i = 0; i < face->childCount(); ++i) {
      QAccessibleInterface* child = face->child(i);
      if (child->object() != nullptr) {
        listed.append(child->object()->objectName());
        continue;
      }
      const auto caption = std::find_if(frame->captions().begin(), frame->captions().end(),
                                        [child](const Frame::PlacedCaption& placed) {
                                          return placed.caption->accessibleInterface() == child;
                                        });
      listed.append(caption == frame->captions().end() ? QStringLiteral("?")
                                                       : caption->caption->objectName());
    }
    EXPECT_EQ(listed.join(u' ').toStdString(), laidOut.join(u' ').toStdString()) << frameName;
  }
}

}  // namespace
}  // namespace karuvel::testing
