#pragma once

#include <QString>

class QMessageBoxEx;
class QWidget;

// The program's usual question and notice: a 300 x 180 box on a white title
// with the sure and cancel texts of the language file. The text is shown as
// given: callers escape what others wrote.
namespace MessageBoxes {

// A new box, not shown; the cancel button hidden unless withCancel.
QMessageBoxEx* make(QWidget* parent, const QString& text, bool withCancel);
// Runs such a box modal and destroys it; 1 for sure, 0 otherwise.
int ask(QWidget* parent, const QString& text, bool withCancel);

} // namespace MessageBoxes
