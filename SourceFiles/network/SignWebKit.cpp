#include "SignWebKit.h"

#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "network/CreateSignDlg.h"

SignWebKit::SignWebKit() : QObject(nullptr) {}

void SignWebKit::messageBox(QString strTitle, QString strMessage)
{
    QMessageBoxEx box(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    box.setTitleBackground(QColor(255, 255, 255));
    box.setTitle(strTitle);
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
