/*
 * Shows a sign-in picture or a fixed text in a small top-level panel. A request either fills the
 * label at once or starts a fetch whose reply ends in onPicture(), and the panel appears only when
 * there is something to put in it.
 */
#include "SignInCodeWidget.h"

#include "network/NetWorker.h"
#include "network/UrlPolicy.h"

#include <QApplication>
#include <QDebug>
#include <QNetworkReply>

// The parent is not passed on: the panel has to be a window of its own for the activeWindow() test
// in event() to work.
SignInCodeWidget::SignInCodeWidget(QWidget*)
    : AnomalyWidget(nullptr)
{
    m_label.setTextFormat(Qt::PlainText);
    // Label and layout are members, destroyed before the QWidget base deletes its remaining
    // children, so neither is deleted twice.
    setLayout(&m_layout);
    resize(200, 200);
    m_layout.setContentsMargins(4, 4, 4, 4);
    m_label.setMargin(10);
    m_layout.addWidget(&m_label);
    hide();
}

void SignInCodeWidget::showSignInCode(bool hasCode, const QString& address)
{
    if (!hasCode) {
        m_label.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_label.setText(QString::fromUtf8("\xE6\xAD\xA4\xE4\xBC\x9A\xE8\xAE\xAE\xE6\x9A\x82\xE6\x97\xA0\xE7\xAD\xBE\xE5\x88\xB0\xE4\xBF\xA1\xE6\x81\xAF"));
        show();
        return;
    }
    // The address comes from the server's answer: only a web address is
    // fetched, never a local file or another scheme.
    if (!isWebUrl(address)) {
        qDebug("sign-in code: the picture address is not a web address");
        return;
    }
    NetWorker::fetch(address, this, [this](QNetworkReply* reply) { onPicture(reply); });
}

void SignInCodeWidget::onPicture(QNetworkReply* reply)
{
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug("translate error = %d", int(reply->error()));
        return;
    }
    if (body.isEmpty()) {
        qDebug("translate data = null ");
        return;
    }
    QPixmap picture;
    picture.loadFromData(body);
    // The picture is forced to 230 × 230 whatever its proportions. Undecodable bytes give a null
    // pixmap, which is passed on unscaled.
    m_label.setPixmap(picture.isNull() ? QPixmap()
                                       : picture.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation));
    show();
}

bool SignInCodeWidget::event(QEvent* event)
{
    // This event arrives on gaining activation as well as on losing it, hence the second test.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() != this)
        hide();
    return AnomalyWidget::event(event);
}
