#include "TitleWidget.h"

#include "LaunchParams.h"
#include "collab/SummaryWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "meeting/SignInCodeWidget.h"
#include "network/NetWorker.h"
#include "network/WebApiConstants.h"
#include "tlui/tlbutton.h"
#include "video/SettingsLook.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrl>

TitleWidget::TitleWidget(QWidget* parent)
    : QWidget(parent)
    , m_signButton(new TLButton(this))
    , m_signInCode(new SignInCodeWidget(nullptr))
    , m_summaryButton(new TLButton(this, SettingsLook::button(QStringLiteral("#title.summary.button"))))
    , m_summary(new SummaryWidget(nullptr))
{
    m_signButton->hide();
    connect(m_signButton, &TLButton::clicked, this, &TitleWidget::onBtnClickSign);
    m_summaryButton->setToolTip(LngTexts::lng_summary_table);
    m_summaryButton->resize(28, 28);
    connect(m_summaryButton, &TLButton::clicked, this, &TitleWidget::onBtnClickSummary);
    if (auto* window = qobject_cast<IxoMeeting*>(parent)) {
        connect(window, &IxoMeeting::sig_feedBack, m_summary, &SummaryWidget::OnFeedBack);
        connect(window, &IxoMeeting::sig_OnChairManChange, m_summary, &SummaryWidget::OnChairManChange);
        connect(window, &IxoMeeting::sig_OnConnect, m_summary, &SummaryWidget::OnConnect);
        connect(window, &IxoMeeting::sig_OnUserOut, m_summary, &SummaryWidget::OnUserOut);
    }
}

TitleWidget::~TitleWidget()
{
    delete m_signInCode;
    delete m_summary;
}

void TitleWidget::onBtnClickSummary(bool)
{
    m_summary->show();
    m_summary->raise();
}

void TitleWidget::updateSettingWidget()
{
}

void TitleWidget::stopLiveStream()
{
}

void TitleWidget::onBtnClickFileCabinet(bool)
{
}

void TitleWidget::onBtnClickSign(bool)
{
    const QString meetingId = QString::fromLatin1(QUrl::toPercentEncoding(getMeetingId()));
    NetWorker::fetch(getWebBaseUrl() + WebApi::kSignQrCodePage + meetingId, this,
                     [this](QNetworkReply* reply) { onSignInCodeReply(reply); });
}

void TitleWidget::onSignInCodeReply(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "translate error = " << reply->error();
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        qDebug("translate data = null ");
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return;
    const QJsonObject answer = document.object();
    // Only the text "0" means a sign-in activity; the number 0 does not.
    const QJsonValue result = answer.value(QLatin1String("result"));
    const bool hasCode = result.isString() && result.toString() == QLatin1String("0");
    m_signInCode->move(m_signButton->mapToGlobal(
        QPoint((m_signButton->width() - m_signInCode->width()) / 2, m_signButton->height())));
    m_signInCode->showSignInCode(hasCode, hasCode ? answer.value(QLatin1String("qrCode")).toString() : QString());
}

void TitleWidget::setLeftWidget(QWidget* widget)
{
    m_leftWidget = widget;
    if (widget) {
        widget->setParent(this);
        widget->show();
    }
    resizeEvent(nullptr);
}

void TitleWidget::resizeEvent(QResizeEvent*)
{
    if (m_leftWidget && m_leftWidget->parentWidget() == this)
        m_leftWidget->move(20, (height() - m_leftWidget->height()) / 2);
    // Left of the window buttons the main window keeps at the right end.
    m_summaryButton->move(width() - 160 - m_summaryButton->width(), (height() - m_summaryButton->height()) / 2);
}
