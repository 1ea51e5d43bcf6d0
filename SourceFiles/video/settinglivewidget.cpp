/*
 * Keeps the stream quality as a level and three texts, and shows them through four radio buttons
 * and three lists. Levels 0 to 2 take their texts from a fixed table and lock the lists, while
 * level 3 unlocks them so that their signals update the texts. Loading and clicking a radio both
 * end in selectCurrentTexts, which makes the lists follow the texts. Nothing is stored until
 * apply, and each show loads the stored values again.
 */
#include "settinglivewidget.h"

#include "Utilities.h"
#include "gui/GeneralDialog.h"
#include "gui/LngTexts.h"
#include "tlui/tlbutton.h"
#include "tlui/tllabel.h"
#include "video/NoFocusFrameDelegate.h"
#include "video/SettingsLook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

namespace {

// The row number is both the radio id and the stored level. A row's values must also be items of
// the three lists, or the list would show nothing for that preset.
struct Preset
{
    const char* label;
    const char* resolution;
    const char* fps;
    const char* bitrate;
};

// The quality texts are the same in every language.
const Preset kPresets[] = {
    {"高（适用于高配置机器）", "1920x1080", "30", "4000k"},
    {"中（适用于中等配置机器）", "1280x720", "25", "2500k"},
    {"低（适用于老旧低配机器）", "900x640", "24", "1300k"},
};
const char kCustom[] = "自定义";

QString live()
{
    return QStringLiteral("Live");
}

} // namespace

settinglivewidget::settinglivewidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(Qt::white, 0, 0, Qt::transparent))
    , m_group(new QButtonGroup(this))
    , m_qualityLabel(new TLLabel(QStringLiteral("直播画质"), this, SettingsLook::label(QStringLiteral("#general.label"))))
    , m_radios{makeRadio(QString::fromUtf8(kPresets[0].label), 0), makeRadio(QString::fromUtf8(kPresets[1].label), 1),
               makeRadio(QString::fromUtf8(kPresets[2].label), 2), makeRadio(QString::fromUtf8(kCustom), 3)}
    , m_resolutionLabel(new TLLabel(QStringLiteral("分辨率"), this, SettingsLook::label(QStringLiteral("#general.label"))))
    , m_resolutionList(makeList({QStringLiteral("900x640"), QStringLiteral("1024x768"), QStringLiteral("1366x768"),
                                 QStringLiteral("1280x720"), QStringLiteral("1280x800"), QStringLiteral("1440x900"),
                                 QStringLiteral("1920x1080")}))
    , m_fpsLabel(new TLLabel(QStringLiteral("帧率"), this, SettingsLook::label(QStringLiteral("#general.label"))))
    , m_fpsList(makeList({QStringLiteral("24"), QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("60")}))
    , m_bitrateLabel(new TLLabel(QStringLiteral("码率"), this, SettingsLook::label(QStringLiteral("#general.label"))))
    , m_bitrateList(makeList({QStringLiteral("1000k"), QStringLiteral("1300k"), QStringLiteral("1600k"),
                              QStringLiteral("2000k"), QStringLiteral("2500k"), QStringLiteral("3000k"),
                              QStringLiteral("4000k"), QStringLiteral("6000k")}))
    , m_apply(new TLButton(this, SettingsLook::button(QStringLiteral("#general.button")),
                           LngTexts::lng_ixomeeting_pushbutton_apply))
    , m_cancel(new TLButton(this, SettingsLook::button(QStringLiteral("#cancel.button")),
                            LngTexts::lng_ixomeeting_pushbutton_cancel))
{
    const int fontPixels = SettingsLook::scaled(12);
    setStyleSheet(SettingsLook::comboBoxSheet(fontPixels)
                  + QStringLiteral("QRadioButton {font-size:%1px;}").arg(fontPixels));
    auto* delegate = new NoFocusFrameDelegateNew(this);
    for (QComboBox* list : {m_resolutionList, m_fpsList, m_bitrateList})
        list->setItemDelegate(delegate);
    connect(m_apply, &TLButton::clicked, this, &settinglivewidget::onBtnClickSure);
    connect(m_cancel, &TLButton::clicked, this, &settinglivewidget::onBtnClickCannel);
    connect(m_resolutionList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &settinglivewidget::resolutionChanged);
    connect(m_fpsList, qOverload<int>(&QComboBox::currentIndexChanged), this, &settinglivewidget::fpsChanged);
    connect(m_bitrateList, qOverload<int>(&QComboBox::currentIndexChanged), this, &settinglivewidget::bitrateChanged);
    // idClicked reports the user's clicks and not setChecked, so loadLiveSettings can check a
    // radio without starting groupBtnClicked.
    connect(m_group, &QButtonGroup::idClicked, this, &settinglivewidget::groupBtnClicked);
    if (auto* dialog = qobject_cast<GeneralDialog*>(parent))
        connect(dialog, qOverload<bool>(&GeneralDialog::close), this, &settinglivewidget::closeClicked);
    loadLiveSettings();
}

QComboBox* settinglivewidget::makeList(const QStringList& items)
{
    auto* list = new QComboBox(this);
    list->addItems(items);
    // Filling an empty combo box selects its first item. This clears that again, so a list shows
    // nothing until a stored or preset text is selected.
    list->setCurrentIndex(-1);
    return list;
}

QRadioButton* settinglivewidget::makeRadio(const QString& text, int id)
{
    auto* radio = new QRadioButton(text, this);
    // The group is used here while the constructor's initialiser list is still running, so m_group
    // must stay declared before m_radios.
    m_group->addButton(radio, id);
    return radio;
}

void settinglivewidget::enableLists(bool enabled)
{
    m_resolutionList->setEnabled(enabled);
    m_fpsList->setEnabled(enabled);
    m_bitrateList->setEnabled(enabled);
}

// The level must be 0 to 2, which both callers check, because 3 would read past the table. Level 1
// gives 1280x720, 25 and 2500k.
void settinglivewidget::takePreset(int level)
{
    m_resolution = QString::fromLatin1(kPresets[level].resolution);
    m_fps = QString::fromLatin1(kPresets[level].fps);
    m_bitrate = QString::fromLatin1(kPresets[level].bitrate);
}

void settinglivewidget::selectCurrentTexts()
{
    // Selecting changes the current texts through the lists' signals; a
    // text that is not listed selects nothing and must stay as it is.
    const QString resolution = m_resolution;
    const QString fps = m_fps;
    const QString bitrate = m_bitrate;
    // findText gives -1 for a text that is not listed. A stored frame rate of 50 therefore leaves
    // its list blank, while m_fps stays "50" and apply writes it back.
    m_resolutionList->setCurrentIndex(m_resolutionList->findText(resolution));
    m_fpsList->setCurrentIndex(m_fpsList->findText(fps));
    m_bitrateList->setCurrentIndex(m_bitrateList->findText(bitrate));
    m_resolution = resolution;
    m_fps = fps;
    m_bitrate = bitrate;
}

void settinglivewidget::loadLiveSettings()
{
    enableLists(false);
    // A missing level counts as 1, the middle preset. Text that is not a number becomes 0, the
    // high one.
    m_level = Utilities::GetConfigValue(live(), QStringLiteral("level"), 1).toInt();
    if (QAbstractButton* radio = m_group->button(m_level)) {
        radio->setChecked(true);
    } else {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while an unknown level clears the row.
        m_group->setExclusive(false);
        for (QAbstractButton* b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
    }
    // For a preset the stored texts are not read, so the table wins over whatever the settings
    // hold. A level outside 0 to 3 leaves the texts as they were and the lists locked.
    if (m_level >= 0 && m_level <= 2) {
        takePreset(m_level);
    } else if (m_level == 3) {
        enableLists(true);
        // The fallbacks equal the middle preset, so a custom level with no stored values starts
        // from 1280x720, 25 and 2500k.
        m_fps = Utilities::GetConfigValue(live(), QStringLiteral("fps"), QStringLiteral("25")).toString();
        m_bitrate = Utilities::GetConfigValue(live(), QStringLiteral("bitrate"), QStringLiteral("2500k")).toString();
        m_resolution =
            Utilities::GetConfigValue(live(), QStringLiteral("resolution"), QStringLiteral("1280x720")).toString();
    }
    selectCurrentTexts();
}

// Switching to custom keeps the texts of the previous choice as a starting point: after the high
// preset the lists unlock at 1920x1080, 30 and 4000k. Custom values stored earlier are not read
// here.
void settinglivewidget::groupBtnClicked(int id)
{
    enableLists(false);
    m_level = id;
    if (id >= 0 && id <= 2)
        takePreset(id);
    else if (id == 3)
        enableLists(true);
    selectCurrentTexts();
}

void settinglivewidget::resolutionChanged(int index)
{
    // Clearing a list reports index -1. Ignoring it, here and in the two slots below, keeps a text
    // that the list cannot show.
    if (index >= 0 && index < m_resolutionList->count())
        m_resolution = m_resolutionList->itemText(index);
}

void settinglivewidget::fpsChanged(int index)
{
    if (index >= 0 && index < m_fpsList->count())
        m_fps = m_fpsList->itemText(index);
}

void settinglivewidget::bitrateChanged(int index)
{
    if (index >= 0 && index < m_bitrateList->count())
        m_bitrate = m_bitrateList->itemText(index);
}

// All four values are written for presets too, so a reader of the settings finds the actual
// numbers without knowing the table. Applying a preset thereby replaces custom values stored
// before.
void settinglivewidget::onBtnClickSure(bool)
{
    Utilities::SetConfigValue(live(), QStringLiteral("level"), m_level);
    Utilities::SetConfigValue(live(), QStringLiteral("fps"), m_fps);
    Utilities::SetConfigValue(live(), QStringLiteral("bitrate"), m_bitrate);
    Utilities::SetConfigValue(live(), QStringLiteral("resolution"), m_resolution);
    emit sig_click(true);
}

void settinglivewidget::onBtnClickCannel(bool)
{
    // This is the same signal with the same value as after apply, so a listener cannot tell the
    // two apart. The edited values stay in the members until the next load.
    emit sig_click(true);
}

// Closing has nothing to undo, because unsaved choices live in the members and the next show
// overwrites them.
void settinglivewidget::closeClicked(bool)
{
}

void settinglivewidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    // The constructor has loaded once already. Loading again here drops choices left from an
    // earlier visit that were not applied.
    loadLiveSettings();
}

// The page has no layout object, so every control is placed again on each resize.
void settinglivewidget::resizeEvent(QResizeEvent* event)
{
    TLWidget::resizeEvent(event);
    using Item = SettingsLook::RowItem;
    // This row goes first because the next three are placed relative to the quality label. The
    // radios step down by 30, from 60 to 150.
    SettingsLook::placeRow(60, 60, {Item{m_qualityLabel, 70, 30}, Item{m_radios[0], 160, 30, 30}});
    SettingsLook::placeRowAfter(m_qualityLabel, 30, 90, {Item{m_radios[1], 180, 30}});
    SettingsLook::placeRowAfter(m_qualityLabel, 30, 120, {Item{m_radios[2], 180, 30}});
    SettingsLook::placeRowAfter(m_qualityLabel, 30, 150, {Item{m_radios[3], 70, 30}});
    SettingsLook::placeRow(60, 190, {Item{m_resolutionLabel, 60, 30}, Item{m_resolutionList, 100, 30, 10},
                                     Item{m_fpsLabel, 50, 30, 20}, Item{m_fpsList, 40, 30, 10},
                                     Item{m_bitrateLabel, 50, 30, 20}, Item{m_bitrateList, 70, 30, 10}});
    // The buttons hang from the bottom edge: 65 up with a height of 32 leaves 33 below them. Apply
    // ends at 60 + 70 = 130 and cancel starts at 150, a gap of 20 before scaling.
    const int buttonY = height() - SettingsLook::scaled(65);
    m_apply->setGeometry(SettingsLook::scaled(60), buttonY, SettingsLook::scaled(70), SettingsLook::scaled(32));
    m_cancel->setGeometry(SettingsLook::scaled(150), buttonY, SettingsLook::scaled(70), SettingsLook::scaled(32));
}
