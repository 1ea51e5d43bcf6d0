/*
 * Assembles the settings dialog from its pages and routes signals between them and the main
 * window. The constructor creates all pages, connects them, adds the tabs and then sizes the tabs
 * by their titles, an order in which each step needs the one before. Whether several streams are
 * active is asked only during construction, and the answer decides both the connections and the
 * tabs. A page ends its work by emitting sig_click, which hides the dialog.
 */
#include "SettingWidget.h"

#include "AppAccessors.h"
#include "MeetingInfo.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "platform/DebugOutput.h"
#include "tlui/stylelookup.h"
#include "tlui/tltabwidget.h"
#include "video/MultiVideoWidget.h"
#include "video/SettingVideoWidget.h"
#include "video/SettingsLook.h"
#include "video/settinglivewidget.h"

namespace {

// Used for drawing the tabs and for measuring them in fitTabs, so both work with the same font
// size.
TLTabStyle scaledTabStyle()
{
    TLTabStyle style = tabStyle(QStringLiteral("#general.tab"));
    style.font.fontsize = SettingsLook::scaled(style.font.fontsize);
    return style;
}

} // namespace

SettingWidget::SettingWidget(QObject* source)
    : GeneralDialog(LngTexts::lng_settings_lab, TLWidgetStyle(Qt::transparent, 0, 0, Qt::transparent), true, nullptr)
    , m_tabs(new TLTabWidget(this, scaledTabStyle()))
    , m_devicePage(new SettingVideoWidget(this))
    , m_livePage(new settinglivewidget(this))
    , m_multiPage(new MultiVideoWidget(this))
{
    stepMark(QStringLiteral("SettingWidget::SettingWidget"));
    setFixedSize(SettingsLook::scaled(600), SettingsLook::scaled(550));
    connectSource(source);
    connect(this, qOverload<bool>(&GeneralDialog::close), this, qOverload<bool>(&SettingWidget::closeClicked));
    connect(m_devicePage, &SettingVideoWidget::sig_click, this, qOverload<bool>(&SettingWidget::closeClicked));
    connect(m_livePage, &settinglivewidget::sig_click, this, qOverload<bool>(&SettingWidget::closeClicked));

    addTabs();
    fitTabs();
    m_tabs->setTabOffset(SettingsLook::scaled(50));
    // The pages sit below the tab widget and inherit this rule, but a sheet set on a page itself
    // is nearer to its controls and wins, so the lists of the device page keep their borders.
    m_tabs->setStyleSheet(QStringLiteral("QWidget{border:none;}"));

    setTitleColor(QColor(51, 51, 51));
    setTitleFontSize(SettingsLook::scaled(15));
    setTitleHeight(SettingsLook::scaled(50));
    setTitleIndent(SettingsLook::scaled(20));
    setTitleLineVisible(false);
    setModal(true);
}

void SettingWidget::connectSource(QObject* source)
{
    auto* window = qobject_cast<IxoMeeting*>(source);
    // A null source or one of another class fails the cast, and the pages then get no device
    // signals; closing by sig_click still works.
    if (window) {
        connect(window, &IxoMeeting::sig_CheckMeetingComplete, m_devicePage, &SettingVideoWidget::onInitResolution);
        connect(window, &IxoMeeting::sig_OnMicVolumeReport, m_devicePage, &SettingVideoWidget::setprogressbarvalue);
        connect(window, &IxoMeeting::sig_OnVideoDeviceChanged, m_devicePage,
                &SettingVideoWidget::onVideoDeviceChanged);
    }
    // The multi-camera page is connected only when it also gets a tab, so it does not react to
    // device changes while unused.
    if (!isMultiStreamActive())
        return;
    if (window) {
        connect(window, &IxoMeeting::sig_CheckMeetingComplete, m_multiPage, &MultiVideoWidget::onInitResolution);
        connect(window, &IxoMeeting::sig_OnVideoDeviceChanged, m_multiPage, &MultiVideoWidget::onVideoDeviceChanged);
    }
    connect(m_multiPage, &MultiVideoWidget::sig_click, this, qOverload<bool>(&SettingWidget::closeClicked));
}

void SettingWidget::addTabs()
{
    const TLStatePixmaps none;
    const bool multi = isMultiStreamActive();
    QString deviceTitle = LngTexts::lng_ixomeeting_audiovideo;
    // The device page is titled as audio only where the cameras are not chosen on it. A fixed
    // profile meeting keeps the combined title even with several streams, unless it is of type 11
    // or 14.
    if (isMeetingType11() || isMeetingType14() || (!isFixedProfileMeetingType() && multi))
        deviceTitle = LngTexts::lng_ixomeeting_audio;
    m_tabs->addTab(m_devicePage, deviceTitle, none, 0);
    if (multi)
        m_tabs->addTab(m_multiPage, LngTexts::lng_ixomeeting_video, none, 0);
    else
        m_multiPage->hide();
    m_tabs->addTab(m_livePage, QStringLiteral("直播"), none, 0);
}

void SettingWidget::fitTabs()
{
    // 80 pixels a tab, wider where a language's title needs it.
    const QFontMetrics metrics(scaledTabStyle().font.appliedTo(font()));
    int width = SettingsLook::scaled(80);
    // All tabs get the width of the widest title, so the tabs must have been added before.
    // Unscaled, a title of 70 pixels gives 70 + 24 = 94, while one of 40 stays at 80.
    for (int i = 0; i < m_tabs->count(); ++i)
        width = qMax(width, metrics.horizontalAdvance(m_tabs->tabText(i)) + SettingsLook::scaled(24));
    m_tabs->setTabSize(QSize(width, SettingsLook::scaled(30)));
}

void SettingWidget::updateSettings()
{
}

void SettingWidget::closeClicked(bool)
{
    hide();
}

void SettingWidget::closeClicked()
{
    hide();
}

void SettingWidget::resizeEvent(QResizeEvent* event)
{
    GeneralDialog::resizeEvent(event);
    const int m = shadowMargin();
    const int title = titleHeight();
    // The shadow margin is kept free on all sides and the title above. For 600 by 550 with a
    // margin of 10 and a title of 50, the tabs start at 10, 60 and measure 580 by 480.
    m_tabs->setGeometry(m, title + m, width() - 2 * m, height() - title - 2 * m);
}
