/*
 * Sends the typed chairman password to the web server and reports the outcome. The button and the
 * Return key both lead to onSend, which posts the request; the worker's finished signal brings the
 * reply to onRet. There the answer is sorted into ignored, accepted or refused, and acceptance
 * goes out as requestSuccess. Closing the pop-up is left to the cancel button or to the owner.
 */
#include "applyChairmanWidget.h"

#include "LaunchParams.h"
#include "ScaleFactor.h"
#include "gui/LngTexts.h"
#include "meeting/ChairmanRequest.h"
#include "meeting/PanelLook.h"
#include "network/WebApiConstants.h"

#include <QKeyEvent>
#include <QNetworkReply>
#include <QRegularExpressionValidator>

applyChairmanWidget::applyChairmanWidget(QWidget* parent)
    : AnomalyWidget(parent),
      m_title(LngTexts::lng_applyChairmanWidget_title, this,
              PanelLook::scaledLabelStyle(QStringLiteral("#general.label"))),
      m_password(this, PanelLook::scaledLineEditStyle(QStringLiteral("#general.lineedit"))),
      m_send(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.button")),
             LngTexts::lng_applyChairmanWidget_btn_send),
      m_cancel(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.button")),
               LngTexts::lng_applyChairmanWidget_btn_cancel)
{
    m_password.setEchoMode(QLineEdit::Password);
    m_password.setPlaceholderText(LngTexts::lng_applyChairmanWidget_lab);
    // CJK ideographs cannot be part of a chairman password.
    m_password.setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\x{4e00}-\\x{9fa5}]*")), &m_password));
    setFixedSize(scaledPixels(220), scaledPixels(140));
    setArrow(1, -1, 5);
    connect(&m_send, &TLButton::clicked, this, &applyChairmanWidget::onSend);
    connect(&m_cancel, &TLButton::clicked, this, &QWidget::hide);
    connect(&m_network, &NetWorker::finished, this, &applyChairmanWidget::onRet);
}

void applyChairmanWidget::onSend(bool)
{
    const QString password = m_password.text();
    // An empty password is not sent; the focus returns to the field instead.
    if (password.isEmpty()) {
        m_password.setFocus();
        return;
    }
    m_network.post(getWebBaseUrl() + WebApi::kRequestChairmanNew, ChairmanRequest::body(getMeetingId(), password));
}

void applyChairmanWidget::onRet(QNetworkReply* reply)
{
    // The body and error are taken before the reply is handed to deleteLater, so nothing below
    // needs the reply.
    const QByteArray answer = reply->readAll();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    const ChairmanRequest::Answer read = ChairmanRequest::read(failed, answer);
    // An ignored answer leaves the typed password in place and shows no tip. Both other outcomes
    // clear the field.
    if (read == ChairmanRequest::Answer::Ignored)
        return;
    if (read == ChairmanRequest::Answer::Accepted)
        emit requestSuccess();
    else
        PanelLook::showTipAbove(this, m_password.pos(), LngTexts::lng_ixomeeting_chairmanpassword);
    m_password.clear();
}

void applyChairmanWidget::keyPressEvent(QKeyEvent* event)
{
    // Key_Enter is the keypad's key, Key_Return the main one; both act like the send button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onSend();
}

void applyChairmanWidget::resizeEvent(QResizeEvent* event)
{
    AnomalyWidget::resizeEvent(event);
    const double s = scaleFactor;
    const int w = width();
    const int h = height();
    m_title.setGeometry(int(10 * s), int(15 * s), int(w - 20 * s), int(25 * s));
    m_password.setGeometry(int(10 * s), int(45 * s), int(w - 20 * s), int(30 * s));
    // At scale 1 the 220 by 140 pop-up has its buttons at x 15 and 115, each 90 wide, with their
    // top at 90.
    m_send.setGeometry(int(15 * s), int(h - 50 * s), int(90 * s), int(30 * s));
    m_cancel.setGeometry(int(w - 105 * s), int(h - 50 * s), int(90 * s), int(30 * s));
}

void applyChairmanWidget::showEvent(QShowEvent*)
{
    // The side panel moves the arrow under its button before showing.
    resizeEvent(nullptr);
    m_password.setFocus();
}
