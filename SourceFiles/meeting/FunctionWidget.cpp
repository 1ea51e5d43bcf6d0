#include "FunctionWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "CUser.h"
#include "FeatureSwitches.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "gui/UiUtilities.h"
#include "gui/LngTexts.h"
#include "meeting/DataAreaRules.h"
#include "meeting/FunctionMenu.h"
#include "meeting/SpeakToggle.h"
#include "meeting/IxoMeeting.h"
#include "meeting/PanelLook.h"
#include "tlui/stylelookup.h"

#include <QFileInfo>

namespace {

TLButtonStyle moreButtonStyle()
{
    const QPixmap more = themePixmap(QStringLiteral("#function_more"))
                             .scaled(scaledPixels(18), scaledPixels(18), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    const TLStateColors faces(themeColor(QStringLiteral("#general.button.bg")),
                              themeColor(QStringLiteral("#general.button.overbg")), Qt::transparent,
                              Qt::transparent, Qt::transparent);
    const TLStateColors texts(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                              Qt::transparent);
    return TLButtonStyle(faces, texts, TLFontStyle(12, false), Qt::transparent, 2, 0, Qt::transparent,
                         PanelLook::statePictures(more, more, QPixmap(), QPixmap()));
}

} // namespace

FunctionWidget::FunctionWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(231, 238, 244), 0, 0, Qt::transparent)),
      m_applySpeak(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
                   LngTexts::lng_bottomarea_applyspeak),
      m_host(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
             LngTexts::lng_bottomarea_applymainspeak),
      m_shareDoc(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
                 LngTexts::lng_bottomarea_sharedoc),
      m_shareScreen(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
                    LngTexts::lng_bottomarea_sharescreen),
      m_broadcast(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
                  LngTexts::lng_title_start_broadcast_tip),
      m_shareWeb(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
                 LngTexts::lng_bottomarea_shareweb),
      m_shareMedia(this, PanelLook::scaledButtonStyle(QStringLiteral("#general.blod.button")),
                   LngTexts::lng_bottomarea_sharemedia),
      m_more(this, moreButtonStyle())
{
    m_shareScreen.hide();
    m_shareWeb.hide();
    m_shareMedia.hide();
    m_applySpeak.setCheckable(true);
    m_host.setCheckable(true);
    m_broadcast.setCheckable(true);
    connect(&m_applySpeak, &TLButton::clicked, this, &FunctionWidget::applySpeakClicked);
    connect(&m_host, &TLButton::clicked, this, &FunctionWidget::applyHostClicked);
    connect(&m_shareDoc, &TLButton::clicked, this, &FunctionWidget::shareDocClicked);
    connect(&m_shareScreen, &TLButton::clicked, this, &FunctionWidget::shareScreenClicked);
    connect(&m_broadcast, &TLButton::clicked, this, &FunctionWidget::onBtnClickBroadCast);
    connect(&m_shareWeb, &TLButton::clicked, this, &FunctionWidget::shareWebClick);
    connect(&m_shareMedia, &TLButton::clicked, this, &FunctionWidget::shareMediaClicked);
    connect(&m_more, &TLButton::clicked, this, &FunctionWidget::onClickMenu);
    OnInitModule();
}

FunctionWidget::~FunctionWidget()
{
    delete m_menu;
}

QString FunctionWidget::documentFilter()
{
    return QStringLiteral(
        "All Files (*.xls *.xlsx *.ppt *.pptx *.doc *.docx *.txt *.rtf *.pdf *.bmp *.jpg *.jpeg *.png *.flv *.mp4 "
        "*.swf *.wma *.wav *.aif *.aifc *.aiff *.mid *.midi *.rmi *.mpa *.mp2 *.m1a *.m2a *.m4a *.aac *.m2ts *.evo "
        "*.mp3 *.cda);;Microsoft Files (*.xls *.xlsx *.ppt *.pptx *.doc *.docx *.txt *.rtf);;Adobe Files(*.pdf);;"
        "Images (*.bmp *.jpg *.jpeg *.png);;Flash(*.flv *.mp4 *.swf);;Audio(*.wma *.wav *.aif *.aifc *.aiff *.mid "
        "*.midi *.rmi *.mpa *.mp2 *.m1a *.m2a *.m4a *.aac *.m2ts *.evo *.mp3 *.cda)");
}

QString FunctionWidget::mediaFilter()
{
    return QLatin1String("Common media formats(*.avi *.wmv *.wmp *.wm *.asf ")
           + DataAreaRules::localAudioPatterns(0)
           + QLatin1String("*.rm *.ram *.rmvb *.rpm *.ra *.rt *.rp *.smi *.smil *.scm "
                           "*.mpg *.mpeg *.mpe *.m1v *.m2v *.mpv2 *.mp2v *.dat *.mp4 *.m4v *.m4p *.m4b *.ts *.tp "
                           "*.tpr *.pva *.pss *.wv ")
           + DataAreaRules::localAudioPatterns(1) + QLatin1String("*.vob *.ifo *.ac3 *.dts ")
           + DataAreaRules::localAudioPatterns(2)
           + QLatin1String(
               "*.mov *.qt *.mr *.3gp *.3gpp *.3g2 *.3gp2 "
               "*.flv *.swf *.f4v "
               "*.smpl *.asx *.m3u *.pls *.wvx *.wax *.wmx *.mpcpl "
               "*.ivf *.au *.snd *.ogm *.ogg *.fli *.flc *.flic *.d2v *.mkv *.pmp *.mka *.smk *.bik *.ratdvd *.roq "
               "*.drc *.dsm *.dsv *.dsa *.dss *.mpc *.divx *.vp6 *.ape *.flac *.tta *.csf);;"
               "Windows Media Video(*.avi *.wmv *.wmp *.wm *asf);;"
               "Windows Media Audio(*.wma *.wav *.aif *.aifc *.aiff *.mid *.midi *.rmi);;"
               "Real(*.rm *.ram *.rmvb *.rpm *.ra *.rt *.rp *.smi *.smil *.scm);;"
               "MPEG Video(*.mpg *.mpeg *.mpe *.m1v *.m2v *.mpv2 *.mp2v *.dat *.mp4 *.m4v *.m4p *.m4b *.ts *.tp "
               "*.tpr *.pva *.pss *.wv);;"
               "MPEG Audio(*.mpa *.mp2 *.m1a *.m2a *.m4a *.aac *.m2ts *.evo);;"
               "DVD(*.vob *.ifo *.ac3 *.dts);;"
               "MP3(*.mp3);;CD Tracks(*.cda);;"
               "Quicktime(*.mov *.qt *.mr *.3gp *.3gpp *.3g2 *.3gp2);;"
               "Flash Files(*.flv *.swf *.f4v);;"
               "Playlist(*.smpl *.asx *.m3u *.pls *.wvx *.wax *.wmx *.mpcpl);;"
               "Others(*.ivf *.au *.snd *.ogm *.ogg *.fli *.flc *.flic *.d2v *.mkv *.pmp *.mka *.smk *.bik *.ratdvd "
               "*.roq *.drc *.dsm *.dsv *.dsa *.dss *.mpc *.divx *.vp6 *.ape *.flac *.tta *.csf)");
}

// ---------------------------------------------------------------------------
// Module set-up and layout

void FunctionWidget::OnInitModule()
{
    const bool fixedProfile = isFixedProfileMeetingType();
    int sum = 10;
    m_applySpeak.setVisible(isFeatureSwitch00() && !fixedProfile);
    if (!m_applySpeak.isHidden())
        sum = 50;
    if (fixedProfile) {
        m_host.hide();
        m_shareDoc.setEnabled(false);
        m_broadcast.setVisible(!isNotMeetingCreator());
    } else {
        m_broadcast.hide();
        m_host.show();
    }
    if (!m_broadcast.isHidden() || !m_host.isHidden())
        sum += 40;
    for (TLButton* button : {&m_shareWeb, &m_shareScreen, &m_shareDoc, &m_more})
        button->hide();
    m_shown = nullptr;
    int count = 0;
    // The last that passes is shown: document before screen before web
    // before media.
    const std::pair<bool, TLButton*> shares[] = {{isFeatureSwitch06(), &m_shareMedia},
                                                 {isFeatureSwitch18(), &m_shareWeb},
                                                 {isFeatureSwitch03(), &m_shareScreen},
                                                 {isFeatureSwitch02() && !isNotMeetingCreator(), &m_shareDoc}};
    for (const auto& share : shares) {
        if (share.first) {
            m_shown = share.second;
            ++count;
        }
    }
    if (m_shown) {
        sum += 40;
        m_shown->show();
    }
    if (count > 1) {
        m_more.show();
        m_more.raise();
    }
    const QSize size(250, int(sum * scaleFactor));
    if (this->size() == size)
        resizeEvent(nullptr);
    else
        resize(size);
}

void FunctionWidget::resizeEvent(QResizeEvent*)
{
    const double s = scaleFactor;
    const int w = width();
    const int x = int(20 * s);
    const int rowWidth = int(w - 40 * s);
    const int rowHeight = int(30 * s);
    int offset = 10;
    if (!m_applySpeak.isHidden()) {
        m_applySpeak.setGeometry(x, int(10 * s), rowWidth, rowHeight);
        offset = 50;
    }
    for (TLButton* button : {&m_broadcast, &m_host}) {
        if (button->isHidden())
            continue;
        button->setGeometry(x, int(offset * s), rowWidth, rowHeight);
        offset += 40;
    }
    if (!m_shown)
        return;
    if (!m_more.isHidden())
        m_more.setGeometry(int(w - 50 * s), int(offset * s), rowHeight, rowHeight);
    m_shown->setGeometry(x, int(offset * s), rowWidth, rowHeight);
}

// ---------------------------------------------------------------------------
// Menu

void FunctionWidget::onClickMenu()
{
    if (!m_menu) {
        m_menu = new FunctionMenu(nullptr);
        connect(m_menu, &FunctionMenu::signal_click, this, &FunctionWidget::onSelMenu);
    }
    int bits = 0;
    if (isFeatureSwitch02() && m_shareDoc.isHidden())
        bits |= 1;
    if (isFeatureSwitch03() && m_shareScreen.isHidden())
        bits |= 2;
    if (isFeatureSwitch18() && m_shareWeb.isHidden())
        bits |= 4;
    if (isFeatureSwitch06() && m_shareMedia.isHidden())
        bits |= 8;
    m_menu->setBits(bits);
    m_menu->setAnchorWidget(&m_more);
    if (m_menu->isVisible()) {
        m_menu->hide();
        return;
    }
    m_menu->move(mapToGlobal(QPoint(scaledPixels(20), m_more.y() - m_menu->height())));
    m_menu->setArrow(1, scaledPixels(195), 5);
    m_menu->show();
}

void FunctionWidget::onSelMenu(int bits)
{
    if (bits & 1)
        shareDocClicked(false);
    else if (bits & 2)
        shareScreenClicked(false);
    else if (bits & 4)
        shareWebClick(false);
    else if (bits & 8)
        shareMediaClicked(false);
}

// ---------------------------------------------------------------------------
// Speak, host and broadcast

void FunctionWidget::tipAbove(TLButton* button, const QString& text)
{
    PanelLook::showTipAbove(this, QPoint(button->x() + 30, button->y()), text);
}

void FunctionWidget::applySpeakClicked(bool)
{
    if (SpeakToggle::toggle() == SpeakToggle::Result::NoAudio) {
        tipAbove(&m_applySpeak, LngTexts::lng_bottonmarea_audiotip);
        m_applySpeak.setChecked(false);
    }
}

void FunctionWidget::applyHostClicked(bool)
{
    SharedRef<CUser> self = getUserById(getMyUserId());
    CMeetingSession* session = getMeetingSession();
    if (!self || !session)
        return;
    if (getControlStatus(self) != ControlStatus::None)
        session->CancelControl(getMyUserId());
    else
        session->RequestControl(getMyUserId());
}

void FunctionWidget::OnSpeakChange(int userId, int state)
{
    if (userId != getMyUserId())
        return;
    if (state == 1) {
        m_applySpeak.setText(LngTexts::lng_bottomarea_cancelspeak);
    } else if (state == 2) {
        tipAbove(&m_applySpeak, LngTexts::lng_bootonmarea_speakpendingtip);
        m_applySpeak.setText(LngTexts::lng_bottomarea_freeapply);
    } else {
        m_applySpeak.setText(LngTexts::lng_bottomarea_applyspeak);
    }
    m_applySpeak.setChecked(state != 0);
}

void FunctionWidget::OnHostChange(int userId, int state)
{
    if (userId != getMyUserId())
        return;
    if (state == 1) {
        m_host.setText(LngTexts::lng_bottonmarea_freemainspeak);
    } else if (state == 2) {
        tipAbove(&m_host, LngTexts::lng_bootonmarea_hostpendingtip);
        m_host.setText(LngTexts::lng_bottomarea_cancelmainspeak);
    } else {
        m_host.setText(LngTexts::lng_bottomarea_applymainspeak);
    }
    m_host.setChecked(state != 0);
}

void FunctionWidget::onBtnClickBroadCast(bool checked)
{
    for (TLButton* button : {&m_more, &m_shareDoc, &m_shareScreen})
        button->setEnabled(checked);
    m_broadcast.setText(checked ? LngTexts::lng_title_stop_broadcast_tip : LngTexts::lng_title_start_broadcast_tip);
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    if (checked)
        window->startBroadcast();
    else
        window->stopBroadcast();
}

// ---------------------------------------------------------------------------
// Shares

bool FunctionWidget::mayShare()
{
    SharedRef<CUser> self = getSelfUser();
    if (isChairman(self) || getControlStatus(self) == ControlStatus::InControl)
        return true;
    tipAbove(&m_shareDoc, LngTexts::lng_bottonmarea_chairmancontroltip);
    return false;
}

bool FunctionWidget::removableDiskPresent()
{
    if (!isHardware() || !Utilities::GetDefaultDirs(true).isEmpty())
        return true;
    tipAbove(&m_shareDoc, LngTexts::lng_ixomeeting_insertmovingdisk);
    return false;
}

void FunctionWidget::shareDocClicked(bool)
{
    if (!getSelfUser() || !mayShare() || !removableDiskPresent())
        return;
    uploadDocuments(Utilities::GetOpenFileNames(this, LngTexts::lng_ixomeeting_open_file, documentFilter(), isHardware()));
}

void FunctionWidget::uploadDocuments(const QStringList& paths)
{
    IxoMeeting* window = getMainWindow();
    if (!window)
        return;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (file.size() <= 0)
            continue;
        if (file.size() > kMaxDocumentBytes) {
            emit window->sig_addSysTipMsg(LngTexts::sys_tip_filetoobig);
            continue;
        }
        const int fileId = window->uploadDocument(path, true);
        if (fileId != 0)
            emit shareDocument(fileId, file.fileName());
    }
}

void FunctionWidget::shareScreenClicked(bool)
{
    IxoMeeting* window = getMainWindow();
    if (!getSelfUser() || !window || !mayShare())
        return;
    if (window->isOtherAppShare())
        tipAbove(&m_shareScreen, LngTexts::lng_bottonmarea_screentip);
    else
        window->startAppShare();
}

void FunctionWidget::shareWebClick(bool)
{
    IxoMeeting* window = getMainWindow();
    if (!getSelfUser() || !window || !mayShare())
        return;
    if (window->isOwnWebShare()) {
        m_shareWeb.setText(LngTexts::lng_bottomarea_shareweb);
        window->stopWebShare();
    } else if (window->isOtherWebShare()) {
        tipAbove(&m_shareWeb, LngTexts::lng_bottonmarea_webtip);
    } else {
        window->startWebShare();
    }
}

void FunctionWidget::shareMediaClicked(bool)
{
    IxoMeeting* window = getMainWindow();
    if (!getSelfUser() || !window || !mayShare() || !removableDiskPresent())
        return;
    if (window->isOwnMediaShare()) {
        m_shareMedia.setText(LngTexts::lng_bottomarea_sharemedia);
        window->stopOwnMediaShare();
        return;
    }
    if (window->isOtherMediaShare()) {
        tipAbove(&m_shareMedia, LngTexts::lng_bottonmarea_mediatip);
        return;
    }
    window->setLocalMediaTypes(DataAreaRules::localAudioPatterns());
    const QString path = Utilities::GetOpenFileName(this, LngTexts::lng_ixomeeting_open_file, mediaFilter(), isHardware());
    if (!path.isEmpty())
        window->startMediaShare(path);
}

void FunctionWidget::shareWebResult(int owner)
{
    if (owner == 0)
        m_shareWeb.setText(LngTexts::lng_bottomarea_stopshareweb);
    else
        tipAbove(&m_shareWeb, LngTexts::lng_bottonmarea_webtip);
}

void FunctionWidget::shareMediaResult(int owner)
{
    if (owner == 0)
        m_shareMedia.setText(LngTexts::lng_bottomarea_stopsharemedia);
    else
        tipAbove(&m_shareMedia, LngTexts::lng_bottonmarea_mediatip);
}

void FunctionWidget::shareAppResult(int owner)
{
    if (owner != 0)
        tipAbove(&m_shareScreen, LngTexts::lng_bottonmarea_screentip);
}

void FunctionWidget::clearFuntionWidget()
{
    m_applySpeak.setText(LngTexts::lng_bottomarea_applyspeak);
    m_applySpeak.setChecked(false);
    m_host.setChecked(false);
    m_host.setText(LngTexts::lng_bottomarea_applymainspeak);
    m_shareWeb.setText(LngTexts::lng_bottomarea_shareweb);
    m_shareWeb.setChecked(false);
}

void FunctionWidget::OnConnect(QString, int)
{
}

void FunctionWidget::OnGetStorageSizeAck(int, qlonglong, qlonglong)
{
}
