/*
 * Keeps the parameters a page's script hands over and closes the dialog by emitting its close
 * signal with false. Without a dialog, the values are only stored.
 */
#include "MyWebKit.h"

#include "gui/MessageBoxes.h"
#include "gui/QMessageBoxEx.h"
#include "network/QueryLiveParamDlg.h"

#include <QEvent>

MyWebKit::MyWebKit() : QObject(nullptr) {}

bool MyWebKit::event(QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete)
        return true;
    return QObject::event(event);
}

void MyWebKit::messageBox(QString strTitle, QString strMessage)
{
    QMessageBoxEx* box = MessageBoxes::make(nullptr, strMessage.toHtmlEscaped(), false);
    box->setTitle(strTitle);
    box->setWindowTitle(strTitle);
    box->exec();
    box->deleteLater();
}

void MyWebKit::startPublish(QString url, QString rtmpurl, QString paramJson)
{
    // Stored before the signal goes out, so that whoever reacts to the closing already reads the
    // new values.
    m_url = url;
    m_rtmpUrl = rtmpurl;
    m_paramJson = paramJson;
    if (m_dialog)
        emit m_dialog->close(false);
}

void MyWebKit::closeWindow()
{
    if (m_dialog)
        emit m_dialog->close(false);
}
