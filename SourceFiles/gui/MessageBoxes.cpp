/*
 * Builds the message box with its fixed look in one function, which the other uses to run the box
 * and return its result.
 */
#include "MessageBoxes.h"

#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"

namespace MessageBoxes {

QMessageBoxEx* make(QWidget* parent, const QString& text, bool withCancel)
{
    auto* box = new QMessageBoxEx(parent, LngTexts::lng_ixomeeting_msgbox_surebtn,
                                  LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    box->setBoxSize(300, 180);
    box->setTitleBackground(Qt::white);
    box->setText(text);
    box->setModal(true);
    if (!withCancel)
        box->hideCancelButton();
    return box;
}

int ask(QWidget* parent, const QString& text, bool withCancel)
{
    QMessageBoxEx* box = make(parent, text, withCancel);
    const int result = box->exec();
    // Deletion waits for the event loop, after the result has been taken.
    box->deleteLater();
    return result;
}

} // namespace MessageBoxes
