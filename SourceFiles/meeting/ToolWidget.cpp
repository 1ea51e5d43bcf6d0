/*
 * Lays four buttons in a row and turns their clicks into calls on the main window, the uploads and
 * the courseware pop-up. Starting a media or desktop share takes two steps: the click only asks
 * the main window, and the window's result signal later changes the buttons or shows a hint. The
 * result slots and the change of chairman do nothing unless isVersionType01() holds.
 */
#include "ToolWidget.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "LaunchParams.h"
#include "MeetingInfo.h"
#include "gui/UiUtilities.h"
#include "gui/BubbleWidget.h"
#include "gui/FileDialogs.h"
#include "gui/LngTexts.h"
#include "meeting/CoursewareWidget.h"
#include "meeting/IxoMeeting.h"
#include "network/CabinetPaths.h"
#include "network/FileCabinetWidget.h"
#include "tlui/stylelookup.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>

#include <algorithm>
#include <utility>

// These pieces are joined with their neighbouring literals at compile time. An extension added
// here reaches kLocalMediaTypes and the first entry of kMediaFilter, but not the separate Windows
// Media Audio, MPEG Audio, MP3 and CD entries, which spell out their own lists.
#define TALVO_AUDIO_A "*.wma *.wav *.aif *.aifc *.aiff *.mid *.midi *.rmi;"
#define TALVO_AUDIO_B "*.mpa *.mp2 *.m1a *.m2a *.m4a *.aac *.m2ts *.evo;"
#define TALVO_AUDIO_C "*.mp3 *.cda;"

// A double semicolon separates the choices. The first entry is the union of the others, so a new
// extension belongs both there and in its own group.
const char* const ToolWidget::kUploadFilter =
    "All Files (*.xls *.xlsx *.ppt *.pptx *.doc *.docx *.txt *.rtf *.pdf *.bmp *.jpg *.jpeg *.png *.flv *.mp4 *.swf  "
    "*.mp3);;Microsoft Files (*.xls *.xlsx *.ppt *.pptx *.doc *.docx *.txt *.rtf);;Adobe Files(*.pdf);;Images "
    "(*.bmp *.jpg *.jpeg *.png);;Flash(*.flv *.mp4 *.swf *.mp3)";

const char* const ToolWidget::kLocalMediaTypes = TALVO_AUDIO_A TALVO_AUDIO_B TALVO_AUDIO_C;

const char* const ToolWidget::kMediaFilter =
    "Common media formats(*.avi *.wmv *.wmp *.wm *.asf " TALVO_AUDIO_A
    "*.rm *.ram *.rmvb *.rpm *.ra *.rt *.rp *.smi *.smil *.scm "
    "*.mpg *.mpeg *.mpe *.m1v *.m2v *.mpv2 *.mp2v *.dat *.mp4 *.m4v *.m4p *.m4b *.ts *.tp *.tpr *.pva *.pss *.wv "
    TALVO_AUDIO_B "*.vob *.ifo *.ac3 *.dts " TALVO_AUDIO_C "*.mov *.qt *.mr *.3gp *.3gpp *.3g2 *.3gp2 "
    "*.flv *.swf *.f4v "
    "*.smpl *.asx *.m3u *.pls *.wvx *.wax *.wmx *.mpcpl "
    "*.ivf *.au *.snd *.ogm *.ogg *.fli *.flc *.flic *.d2v *.mkv *.pmp *.mka *.smk *.bik *.ratdvd *.roq *.drc *.dsm "
    "*.dsv *.dsa *.dss *.mpc *.divx *.vp6 *.ape *.flac *.tta *.csf);;"
    "Windows Media Video(*.avi *.wmv *.wmp *.wm *asf);;"
    "Windows Media Audio(*.wma *.wav *.aif *.aifc *.aiff *.mid *.midi *.rmi);;"
    "Real(*.rm *.ram *.rmvb *.rpm *.ra *.rt *.rp *.smi *.smil *.scm);;"
    "MPEG Video(*.mpg *.mpeg *.mpe *.m1v *.m2v *.mpv2 *.mp2v *.dat *.mp4 *.m4v *.m4p *.m4b *.ts *.tp *.tpr *.pva "
    "*.pss *.wv);;"
    "MPEG Audio(*.mpa *.mp2 *.m1a *.m2a *.m4a *.aac *.m2ts *.evo);;"
    "DVD(*.vob *.ifo *.ac3 *.dts);;"
    "MP3(*.mp3);;CD Tracks(*.cda);;"
    "Quicktime(*.mov *.qt *.mr *.3gp *.3gpp *.3g2 *.3gp2);;"
    "Flash Files(*.flv *.swf *.f4v);;"
    "Playlist(*.smpl *.asx *.m3u *.pls *.wvx *.wax *.wmx *.mpcpl);;"
    "Others(*.ivf *.au *.snd *.ogm *.ogg *.fli *.flc *.flic *.d2v *.mkv *.pmp *.mka *.smk *.bik *.ratdvd *.roq "
    "*.drc *.dsm *.dsv *.dsa *.dss *.mpc *.divx *.vp6 *.ape *.flac *.tta *.csf)";

ToolWidget::ToolWidget(QWidget* parent)
    : TLWidget(parent, TLWidgetStyle(QColor(249, 249, 249), 0, 0, Qt::transparent))
    , m_coursewareButton(this, buttonStyle(QStringLiteral("#tool.doc")), LngTexts::lng_bottonmarea_showdoc)
    , m_uploadButton(this, buttonStyle(QStringLiteral("#general.button")), LngTexts::lng_bottonmarea_upload)
    , m_mediaButton(this, buttonStyle(QStringLiteral("#general.button")), LngTexts::lng_bottomarea_sharemedia)
    , m_desktopButton(this, buttonStyle(QStringLiteral("#general.button")), LngTexts::lng_bottomarea_sharescreen)
    , m_courseware(new CoursewareWidget(nullptr))
{
    // The widths suit the Chinese captions; a longer one gets what it needs.
    const std::pair<TLButton*, int> widths[] = {
        {&m_coursewareButton, 80}, {&m_uploadButton, 65}, {&m_mediaButton, 65}, {&m_desktopButton, 65}};
    // The number is a minimum: a caption needing 90 pixels widens a 65 pixel button to 90, while
    // one needing 50 leaves it at 65.
    for (const auto& [button, width] : widths)
        button->setFixedSize(std::max(width, button->widthForWholeText()), 30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignLeft);
    for (TLButton* button : {&m_coursewareButton, &m_uploadButton, &m_mediaButton, &m_desktopButton})
        row->addWidget(button);
    m_courseware->hide();

    // With any other parent the buttons still work, but no document, page, chairman or share
    // result signal arrives.
    if (auto* window = qobject_cast<IxoMeeting*>(parent)) {
        connect(window, &IxoMeeting::sig_OnLocalDocsChange, m_courseware, &CoursewareWidget::onDocsChange);
        connect(window, &IxoMeeting::sig_OnRemoteDocsChange, m_courseware, &CoursewareWidget::onDocsChange);
        // A local page change goes through this class so that the pop-up closes once a page is
        // chosen; remote changes go straight to the pop-up and do not close it from here.
        connect(window, &IxoMeeting::sig_OnLocalPageChange, this, &ToolWidget::onPageChange);
        connect(window, &IxoMeeting::sig_OnRemotePageChange, m_courseware, &CoursewareWidget::onPageChange);
        connect(window, &IxoMeeting::sig_OnLocalShowPageACK, m_courseware, &CoursewareWidget::onPageChange);
        connect(window, &IxoMeeting::sig_OnHostChange, m_courseware, &CoursewareWidget::OnHostChange);
        connect(window, &IxoMeeting::sig_OnChairManChange, this, &ToolWidget::onChairmanChange);
        connect(window, &IxoMeeting::sig_uploadProgress, m_courseware, &CoursewareWidget::OnDocumentProgress);
        connect(window, &IxoMeeting::sig_uploadComplete, m_courseware, &CoursewareWidget::OnDocumentReady);
        connect(window, &IxoMeeting::sig_uploadFailed, m_courseware, &CoursewareWidget::OnDocumentFailed);
        connect(window, &IxoMeeting::sig_shareMediaResult, this, &ToolWidget::shareMediaResult);
        connect(window, &IxoMeeting::sig_shareAppResult, this, &ToolWidget::shareAppResult);
    }
    connect(&m_coursewareButton, &TLButton::clicked, this, &ToolWidget::onShowDocButtonClicked);
    connect(&m_uploadButton, &TLButton::clicked, this, &ToolWidget::onShareDocButtonClicked);
    connect(&m_mediaButton, &TLButton::clicked, this, &ToolWidget::onShareMediaButtonClicked);
    connect(&m_desktopButton, &TLButton::clicked, this, &ToolWidget::onShareDesktopButtonClicked);
}

ToolWidget::~ToolWidget()
{
    // Created without a parent, so Qt's parent ownership does not delete it.
    delete m_courseware;
}

void ToolWidget::hintOver(TLButton& button, const QString& text)
{
    BubbleWidget* bubble = BubbleWidget::instance();
    if (!bubble)
        return;
    bubble->setText(text);
    // Subtracting the bubble's own height puts its lower edge level with the button's top: a
    // button at y 0 and a 40 pixel bubble give y -40 in the strip's coordinates.
    bubble->showAt(mapToGlobal(QPoint(button.x() + 30, button.y() - bubble->height())), 1, 15, 8);
}

void ToolWidget::onShowDocButtonClicked()
{
    m_courseware->setAnchorWidget(&m_coursewareButton);
    if (m_courseware->isVisible()) {
        m_courseware->hide();
        return;
    }
    // Opens upwards from the strip's left edge with a gap of 5 pixels: a height of 300 and a
    // button at y 0 give y -305. It is worked out at each opening, so it follows a moved window.
    m_courseware->move(mapToGlobal(QPoint(0, m_coursewareButton.y() - 5 - m_courseware->height())));
    m_courseware->setArrow(1, m_coursewareButton.width() / 2 + 17, 5);
    m_courseware->show();
}

void ToolWidget::onPageChange(int fileId, int pageId, int fromId)
{
    if (m_courseware->isVisible())
        m_courseware->hide();
    // Runs even when the pop-up was hidden, so the list is up to date at its next opening.
    m_courseware->docList().onPageChange(fileId, pageId, fromId);
}

void ToolWidget::onShareDocButtonClicked()
{
    if (!getSelfUser())
        return;
    const QStringList paths =
        FileDialogs::openFileNames(this, LngTexts::lng_ixomeeting_open_file, QLatin1String(kUploadFilter), isHardware());
    // The callback lists an upload under its request number, with one page and the bare file name,
    // so "docs/plan.pdf" appears as "plan.pdf". It captures this, so it must not run after the
    // strip is destroyed.
    FileCabinetWidget::startUploads(paths, true, [this](int request, const QString& path, qint64) {
        MeetingFile file(request);
        file.pagecount = 1;
        file.filename = QFileInfo(path).fileName();
        m_courseware->docList().onDocsChange(false, file);
    });
}

// The media button is left out on purpose: during a share it is the button that stops it.
void ToolWidget::setShareButtonsVisible(bool visible)
{
    m_coursewareButton.setVisible(visible);
    m_uploadButton.setVisible(visible);
    m_desktopButton.setVisible(visible);
}

void ToolWidget::onShareMediaButtonClicked()
{
    IxoMeeting* window = getMainWindow();
    if (!getSelfUser() || !window)
        return;
    if (isHardware() && Utilities::GetDefaultDirs(true).isEmpty()) {
        hintOver(m_mediaButton, LngTexts::lng_ixomeeting_insertmovingdisk);
        return;
    }
    // The button is a toggle. Stopping restores the caption and the other buttons at once, without
    // waiting for a signal; the opposite change is made in shareMediaResult.
    if (window->isOwnMediaShare()) {
        m_mediaButton.setText(LngTexts::lng_bottomarea_sharemedia);
        window->stopOwnMediaShare();
        setShareButtonsVisible(true);
        return;
    }
    if (window->isOtherMediaShare()) {
        hintOver(m_mediaButton, LngTexts::lng_bottonmarea_mediatip);
        return;
    }
    // Handed over before the dialog opens, so the types are in place when startMediaShare runs.
    // They are set even if the user then cancels, which gives an empty path and starts nothing.
    window->setLocalMediaTypes(QLatin1String(kLocalMediaTypes));
    const QString path =
        FileDialogs::openFileName(this, LngTexts::lng_ixomeeting_open_file, QLatin1String(kMediaFilter), isHardware());
    if (!path.isEmpty())
        window->startMediaShare(path);
}

void ToolWidget::onShareDesktopButtonClicked()
{
    IxoMeeting* window = getMainWindow();
    if (!getSelfUser() || !window)
        return;
    if (window->isOtherAppShare()) {
        hintOver(m_desktopButton, LngTexts::lng_bottonmarea_screentip);
        return;
    }
    window->startAppShare();
}

void ToolWidget::shareMediaResult(int result)
{
    if (!isVersionType01())
        return;
    // Zero means the share has started. Any other result leaves captions and visibility as they
    // were and shows only the hint.
    if (result == 0) {
        setShareButtonsVisible(false);
        m_mediaButton.setText(LngTexts::lng_bottomarea_stopsharemedia);
    } else {
        hintOver(m_mediaButton, LngTexts::lng_bottonmarea_mediatip);
    }
}

void ToolWidget::shareAppResult(int result)
{
    // Success needs no change here, since the desktop button keeps its caption during a share.
    if (isVersionType01() && result != 0)
        hintOver(m_desktopButton, LngTexts::lng_bottonmarea_screentip);
}

QString ToolWidget::autoRecordPath(const QString& meetingId, const QDateTime& when)
{
    // The same rule as the download folder: only a meeting id of digits
    // names a folder.
    if (CabinetPaths::downloadFolder(meetingId).isEmpty())
        return QString();
    // The program folder must end in a separator, as nothing is inserted after it. Hyphens stand
    // in for the colons that Windows forbids in file names: id 123 at 09:05:07 gives a file in
    // "LocalRecord/123/" ending in "09-05-07.flv". Two calls within the same second give the same
    // name.
    return appDirPath + QStringLiteral("LocalRecord/") + meetingId + QLatin1Char('/')
           + when.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")) + QStringLiteral(".flv");
}

void ToolWidget::startAutoRecording()
{
    const QString file = autoRecordPath(getMeetingId(), QDateTime::currentDateTime());
    if (file.isEmpty()) {
        qWarning().noquote() << "automatic local recording: the meeting id names no folder; nothing is recorded";
        return;
    }
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also creates missing parents, so the first recording makes "LocalRecord" together
    // with the meeting's folder.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        qWarning().noquote() << "automatic local recording: cannot create" << folder;
        return;
    }
    // Without a session the folder may exist but nothing is recorded. The encoded name is a
    // temporary that lives only until the call returns, so its pointer must not be kept.
    if (CMeetingSession* session = getMeetingSession())
        session->StartLocalRecord(QFile::encodeName(file).constData());
}

void ToolWidget::onChairmanChange(int previous, int current)
{
    if (!isVersionType01())
        return;
    m_courseware->docList().OnChairManChange(previous, current);
    // The list above learns of every change, but recording needs all three: this user is the new
    // chairman, and local recording is both enabled and automatic.
    if (current == getMyUserId() && isEnableLocalRecord() && isAutoLocalRecord())
        startAutoRecording();
}
