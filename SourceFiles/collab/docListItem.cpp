/*
 * Shows one document as a row of a list, with an icon, a name, an open button and a delete button.
 * m_progress chooses the painting: from 0 to 100 the row draws a progress bar itself, and outside
 * that range the base class paints it. setProgress() starts that phase and setFromWbFile() ends
 * it, while showFailure() marks the row and later asks for its removal. The row changes no
 * document itself: opening, deleting and removing leave as signals, and audio files go to the
 * shared audio dialog. The file id 0 is a special case that has no delete button and whose page
 * count can grow.
 */
#include "docListItem.h"

#include "AppAccessors.h"
#include "CMeetingSession.h"
#include "ScaleFactor.h"
#include "UserProperties.h"
#include "collab/DocumentRules.h"
#include "collab/audioDialog.h"
#include "meeting/IxoMeeting.h"
#include "tlui/stylelookup.h"
#include "tlui/tlbutton.h"
#include "tlui/tllistwidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kFailedRowMs = 3000;
const QColor kProgressColour(43, 179, 241);

// A picture-only button: the theme picture in the normal and hover states,
// everything else transparent.
TLButtonStyle pictureButtonStyle(const QString& key)
{
    QPixmap picture = themePixmap(key);
    // A picture missing from the theme stays null and is not scaled.
    if (!picture.isNull())
        picture = picture.scaledToWidth(scaledPixels(18), Qt::SmoothTransformation);
    const TLStateColors clear(Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent,
                              Qt::transparent);
    return TLButtonStyle(TLStatePixmaps(picture, picture, QPixmap(), QPixmap(), QPixmap(), QPixmap()), clear, clear,
                         TLFontStyle(12));
}

QString utf8Text(const char* utf8)
{
    // The strings in wb_file are plain pointers; a null one becomes an empty text.
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

docListItem::docListItem(int fileId, int pageCount, int currentPage, const QString& url, const QString& fileName,
                         TLListWidget* list)
    : TLListWidgetItem(list),
      m_fileId(fileId),
      m_pageCount(pageCount),
      m_currentPage(currentPage),
      m_url(url),
      m_fileName(fileName),
      m_openButton(new TLButton(this, pictureButtonStyle(QStringLiteral("#OpenDoc")))),
      m_deleteButton(new TLButton(this, pictureButtonStyle(QStringLiteral("#DeleteDoc"))))
{
    setText(fileName);
    m_icon = getDocIcon(fileName);
    if (!m_icon.isNull())
        m_icon = m_icon.scaledToWidth(scaledPixels(16), Qt::SmoothTransformation);
    setIcon(m_icon);
    connect(m_openButton, &TLButton::clicked, this, &docListItem::openClicked);
    connect(m_deleteButton, &TLButton::clicked, this, &docListItem::deleteClicked);
    m_openButton->show();
    // placeButtons() reads this flag, so it is set before the buttons are placed.
    m_deletable = false;
    m_deleteButton->hide();
    placeButtons();
    update();
}

void docListItem::setFileName(const QString& name)
{
    // The name is kept apart from the row's text because showFailure() puts a mark in front of the
    // text only.
    m_fileName = name;
    setText(name);
}

void docListItem::setDeletable(bool on)
{
    m_deletable = on;
    // The row with the file id 0 does not show the button, even when deleting is allowed.
    m_deleteButton->setVisible(on && m_fileId != 0);
    placeButtons();
    update();
}

void docListItem::setCurrent(bool current)
{
    m_current = current;
    setChecked(current);
}

void docListItem::setCurrentPage(int page)
{
    setCurrent(true);
    if (m_fileId != 0 && m_currentPage > m_pageCount)
        return;
    m_currentPage = page;
    // Only the row with id 0 grows with the pages visited: with a count of 3, going to page 5
    // makes the count 5.
    if (m_fileId == 0 && page > m_pageCount)
        m_pageCount = page;
}

void docListItem::setProgress(int progress)
{
    m_progress = progress;
    // Hidden for the row itself, whether or not its tab is on screen.
    m_openButton->hide();
    update();
}

void docListItem::setFromMeetingFile(const MeetingFile& file)
{
    m_fileId = file.fileid;
    m_pageCount = file.pagecount;
    m_url = file.url;
    m_size = file.size;
    setFileName(file.filename);
}

void docListItem::setFromWbFile(const wb_file& file)
{
    m_fileId = file.fileid;
    m_pageCount = file.pagecount;
    m_url = utf8Text(file.fileurl);
    m_size = file.size;
    setFileName(utf8Text(file.filename));
    // A value below 0 hands the painting back to the base class, and the open button hidden by
    // setProgress() returns.
    m_progress = -1;
    m_openButton->show();
    placeButtons();
    update();
}

MeetingFile docListItem::toMeetingFile() const
{
    MeetingFile file(m_fileId);
    file.pagecount = m_pageCount;
    file.size = m_size;
    file.filename = m_fileName;
    file.url = m_url;
    return file;
}

void docListItem::showFailure(const QString& failedText)
{
    // The mark is put before the stored name, not before the text shown, so a second failure
    // replaces the first mark instead of adding another.
    setText(QStringLiteral("(%1)").arg(failedText) + m_fileName);
    // The removal is already under way; a further failure does not start the three seconds again.
    if (m_removal)
        return;
    // The timer belongs to the row, so a row deleted earlier takes it along and the handler cannot
    // run on a dead object.
    m_removal = new QTimer(this);
    m_removal->setSingleShot(true);
    connect(m_removal, &QTimer::timeout, this, [this] {
        // The row does not delete itself; it passes its id, read when the time is up, to the
        // listeners of the main window's signal.
        if (IxoMeeting* window = getMainWindow())
            emit window->sig_OnLocalDocsChange(true, MeetingFile(m_fileId));
    });
    m_removal->start(kFailedRowMs);
}

void docListItem::openClicked(bool)
{
    CMeetingSession* session = getMeetingSession();
    // Anyone but the chairman is refused while the session has a layout mode or synchronised
    // video.
    if (!isChairman(getSelfUser()) && session && (session->HasLayoutMode() || session->GetSyncVideoMode() != 0))
        return;
    // Audio has no pages to turn to, so it goes to the one shared player and the current document
    // stays as it is.
    if (DocumentRules::isAudioFile(m_fileName)) {
        audioDialog* dialog = audioDialog::instance();
        dialog->show();
        dialog->play({m_url, m_fileName});
        return;
    }
    // Opening the document already current does nothing, and neither does a row with a negative
    // id.
    if (!m_current && m_fileId >= 0) {
        if (IxoMeeting* window = getMainWindow())
            emit window->sig_OnLocalPageChange(m_fileId, m_currentPage, getMyUserId());
    }
}

void docListItem::deleteClicked(bool)
{
    emit deleteItem(this);
}

void docListItem::placeButtons()
{
    const int side = scaledPixels(20);
    // At scale 1 a row 200 wide puts the delete button at 170 and the open button at 150. Without
    // deleting, the open button takes 170 itself.
    const int x = width() - scaledPixels(30);
    const int y = (height() - side) / 2;
    m_openButton->resize(side, side);
    m_deleteButton->resize(side, side);
    if (m_deletable) {
        m_deleteButton->move(x, y);
        m_openButton->move(x - side, y);
    } else {
        m_openButton->move(x, y);
    }
}

void docListItem::resizeEvent(QResizeEvent* event)
{
    TLListWidgetItem::resizeEvent(event);
    placeButtons();
}

void docListItem::paintEvent(QPaintEvent* event)
{
    if (m_progress < 0 || m_progress > 100) {
        TLListWidgetItem::paintEvent(event);
        return;
    }
    paintProgress();
}

void docListItem::paintProgress()
{
    // The row may be without a list; each style value below has a fallback for that.
    TLListWidget* list = listWidget();
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), list ? list->getListWidgetStyle().itembgcolors.normal : QColor(Qt::gray));
    // The corners are inclusive, and multiplying before dividing keeps the whole-number result
    // exact enough. In a row 202 wide, 50 percent fills pixels 1 to 100, 100 percent ends at 200,
    // and 0 percent gives an empty rectangle.
    painter.fillRect(QRect(QPoint(1, 1), QPoint((w - 2) * m_progress / 100, h - 2)), kProgressColour);
    painter.setPen(list ? list->getListWidgetStyle().separatorColor : QColor(Qt::white));
    painter.drawLine(0, h - 1, w, h - 1);
    int x = 10;
    if (!m_icon.isNull()) {
        painter.drawPixmap(10, (h - m_icon.height()) / 2, m_icon);
        x = 10 + scaledPixels(40);
    }
    const TLFontStyle fontStyle = list ? list->getListWidgetStyle().font : TLFontStyle(12);
    QFont font;
    font.setPixelSize(fontStyle.fontsize);
    font.setWeight(fontStyle.bold ? 75 : 50);
    font.setItalic(fontStyle.italic);
    font.setUnderline(fontStyle.underline);
    painter.setFont(font);
    painter.setPen(list ? list->getListWidgetStyle().itemtext.normal : QColor(Qt::black));
    const int textWidth = list ? list->itemTextWidth() : w - x;
    // The row's text is used here, not the file name, so a failure mark is visible on the progress
    // bar too. A text too long for the width ends in an ellipsis.
    const QString shown = QFontMetrics(font).elidedText(text(), Qt::ElideRight, textWidth);
    painter.drawText(QRect(x, 0, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
