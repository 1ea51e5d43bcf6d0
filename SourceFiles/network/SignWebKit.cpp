#include "SignWebKit.h"

#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "network/CreateSignDlg.h"

#include <QEvent>

SignWebKit::SignWebKit() : QObject(nullptr) {}

bool SignWebKit::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(event);
}

void SignWebKit::messageBox(QString strTitle, QString strMessage)
{
    QMessageBoxEx box(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    box.setTitleBackground(QColor(255, 255, 255));
    box.setTitle(strTitle);
    box.setWindowTitle(strTitle);
    box.setText(strMessage);
    box.setModal(true);
    box.hideCancelButton();
    box.exec();
}

void SignWebKit::closeWindow()
{
    if (m_dialog)
        emit m_dialog->close(false);
}
