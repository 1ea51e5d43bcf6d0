/*
 * Sends two captions to the meeting session, taking their texts from two editors and the rest of
 * their look from fixed defaults. The constructor builds the editors and loads the defaults; after
 * that, Apply and a size change both go through sendBoth, which raises the apply flag of each
 * caption, calls the two apply methods and lowers the flags again. An apply method does nothing
 * while its flag is down or no session exists, and an empty text clears the caption rather than
 * setting an empty one.
 */
#include "subtitleWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "Utilities.h"
#include "gui/LngTexts.h"
#include "tlui/tlbutton.h"
#include "video/BannerInfo.h"
#include "video/SettingsLook.h"

#include <QPainter>
#include <QTextEdit>

#include <string>

namespace {

const char kEditSheet[] = "QTextEdit{border:1px solid rgb(220,222,226);background-color:rgb(245,249,252);}";

QTextEdit* makeEditor(QWidget* parent)
{
    auto* edit = new QTextEdit(parent);
    edit->setAcceptRichText(false);
    edit->setStyleSheet(QString::fromLatin1(kEditSheet));
    return edit;
}

} // namespace

subtitleWidget::subtitleWidget(QObject* parent)
    : TLWidget(qobject_cast<QWidget*>(parent), TLWidgetStyle(Qt::white, 0, 0, Qt::transparent))
    , m_sure(new TLButton(this, SettingsLook::button(QStringLiteral("#general.button")),
                          LngTexts::lng_ixomeeting_pushbutton_apply))
    , m_cancel(new TLButton(this, SettingsLook::button(QStringLiteral("#cancel.button")),
                            LngTexts::lng_ixomeeting_pushbutton_cancel))
{
    m_banner.edit = makeEditor(this);
    m_subtitle.edit = makeEditor(this);
    // 36 and 28 equal the middle row of the table in onRatioChange, so a new widget starts at step
    // 1.
    m_banner.size = 36;
    m_banner.transparent = true;
    m_subtitle.size = 28;
    m_subtitle.transparent = false;
    m_align = 0;
    connect(m_sure, &TLButton::clicked, this, &subtitleWidget::onBtnClickSure);
    connect(m_cancel, &TLButton::clicked, this, &subtitleWidget::onBtnClickCannel);
    // Both calls leave the apply flags down, so building the widget fills in fonts and colours but
    // sends nothing to the session.
    clickBtnBannerDefault();
    clickBtnSubtitleDefault();
}

void subtitleWidget::clickBtnBannerDefault()
{
    m_banner.font = BannerInfo::makeFont(QStringLiteral("楷体"), 16, false, false, false, false);
    m_banner.color = QColor(188, 171, 42);
    m_banner.background = QColor(255, 0, 0);
    // The lowered flag makes applyRoomBanner return at its first test, so a reset changes the
    // values held here and not the caption the session already has.
    m_banner.apply = false;
    applyRoomBanner();
}

void subtitleWidget::clickBtnSubtitleDefault()
{
    m_subtitle.font = BannerInfo::makeFont(QStringLiteral("微软雅黑"), 10, false, false, false, false);
    m_subtitle.color = QColor(204, 204, 216);
    m_subtitle.background = QColor(9, 8, 68);
    m_subtitle.apply = false;
    applyRoomSubtitle();
}

void subtitleWidget::applyRoomBanner()
{
    CMeetingSession* session = getMeetingSession();
    if (!m_banner.apply || !session)
        return;
    const QString text = m_banner.edit->toPlainText();
    // An emptied editor removes a caption set earlier instead of leaving the old text up.
    if (text.isEmpty()) {
        session->ClearSubtitle();
        return;
    }
    const std::string family = qStringToStdString(m_banner.font.family());
    const std::string utf8 = qStringToStdString(text);
    session->SetSubtitle(m_align, BannerInfo::isItalic(m_banner.font), BannerInfo::isBold(m_banner.font),
                         m_banner.font.strikeOut(), m_banner.font.underline(), m_banner.size,
                         BannerInfo::colorToInt(m_banner.color), family.c_str(), utf8.c_str(), m_banner.transparent,
                         BannerInfo::colorToInt(m_banner.background), 12, 99);
}

void subtitleWidget::applyRoomSubtitle()
{
    CMeetingSession* session = getMeetingSession();
    if (!m_subtitle.apply || !session)
        return;
    const QString text = m_subtitle.edit->toPlainText();
    if (text.isEmpty()) {
        session->ClearScrollBanner();
        return;
    }
    // The strings need names because c_str() points into them and must stay valid until the call
    // below returns.
    const std::string family = qStringToStdString(m_subtitle.font.family());
    const std::string utf8 = qStringToStdString(text);
    session->SetScrollBanner(BannerInfo::isItalic(m_subtitle.font), BannerInfo::isBold(m_subtitle.font),
                             m_subtitle.font.strikeOut(), m_subtitle.font.underline(), m_subtitle.size,
                             BannerInfo::colorToInt(m_subtitle.color), family.c_str(), utf8.c_str(), 1, 1,
                             m_subtitle.transparent, BannerInfo::colorToInt(m_subtitle.background), 9, 9);
}

void subtitleWidget::sendBoth()
{
    // The flags are up only inside this function, which makes it the one route by which the apply
    // methods reach the session.
    m_banner.apply = true;
    m_subtitle.apply = true;
    applyRoomBanner();
    applyRoomSubtitle();
    m_banner.apply = false;
    m_subtitle.apply = false;
}

void subtitleWidget::onBtnClickSure(bool)
{
    sendBoth();
    emit sig_click(true);
}

void subtitleWidget::onBtnClickCannel(bool)
{
    // Cancel emits the same signal with the same value as Apply, so a receiver cannot tell the two
    // apart by the argument.
    emit sig_click(true);
}

void subtitleWidget::onRatioChange(int step)
{
    static const int sizes[][2] = {{24, 18}, {36, 28}, {80, 60}};
    // Step 2 gives 80 for the banner and 60 for the subtitle. A step outside 0 to 2 keeps the
    // present sizes, yet both captions are still sent again.
    if (step >= 0 && step <= 2) {
        m_banner.size = sizes[step][0];
        m_subtitle.size = sizes[step][1];
    }
    sendBoth();
}

void subtitleWidget::paintEvent(QPaintEvent* event)
{
    TLWidget::paintEvent(event);
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(SettingsLook::scaled(20));
    painter.setFont(font);
    painter.setPen(QColor(51, 51, 51));
    painter.drawText(SettingsLook::scaledRect(60, 10, 100, 60), Qt::AlignLeft | Qt::AlignTop, LngTexts::lng_ixomeeting_banner);
    painter.drawText(SettingsLook::scaledRect(60, 130, 100, 60), Qt::AlignLeft | Qt::AlignTop, LngTexts::lng_ixomeeting_subtitle);
}

void subtitleWidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    const int x = SettingsLook::scaled(60);
    // Leaves 60 scaled units free on each side: at a scale of 1, a widget 500 wide gets editors
    // 380 wide.
    const int w = width() - SettingsLook::scaled(120);
    m_banner.edit->setGeometry(x, SettingsLook::scaled(50), w, SettingsLook::scaled(70));
    m_subtitle.edit->setGeometry(x, SettingsLook::scaled(165), w, SettingsLook::scaled(70));
    const int buttonY = height() - SettingsLook::scaled(65);
    m_sure->setGeometry(x, buttonY, SettingsLook::scaled(70), SettingsLook::scaled(32));
    m_cancel->setGeometry(SettingsLook::scaled(150), buttonY, SettingsLook::scaled(70), SettingsLook::scaled(32));
}
