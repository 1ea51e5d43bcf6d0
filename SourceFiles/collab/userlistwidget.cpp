/*
 * Keeps row widgets in m_items, keyed by user id and then camera, and gives them to the main list
 * in attendee order. Meeting events either refresh a single row or ask for a sort; when rows are
 * missing, the sort first lets the sliced run make them, then binds and places them all in one go.
 * The order comes from the id list shared with the rest of the program, which is sorted in place.
 * Searching shows separate copies of the rows in a second list, so the real ones stay where they
 * are.
 */
#include "userlistwidget.h"

#include "AppAccessors.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "ScaleFactor.h"
#include "SlicedRun.h"
#include "UserProperties.h"
#include "collab/AttendeeOrder.h"
#include "collab/CameraRows.h"
#include "collab/ListItemWidget.h"
#include "gui/LngTexts.h"
#include "meeting/IxoMeeting.h"
#include "platform/DebugOutput.h"
#include "tlui/stylelookup.h"
#include "tlui/tllineedit.h"
#include "tlui/tllistwidget.h"

#include <QIcon>

namespace {

const char* const kConnectSuccess = "NetConnection.Connect.Success";

TLLineEditStyle scaledEditStyle()
{
    TLLineEditStyle style = lineEditStyle(QStringLiteral("#networksetting.lineedit"));
    style.font.fontsize = scaledPixels(style.font.fontsize);
    return style;
}

} // namespace

// Select mode fills the list straight from the current attendees instead of waiting for meeting
// events. With rows still to be made, sortItems passes the work to the sliced run, so don't count
// on rows being there when the constructor returns.
userlistwidget::userlistwidget(QWidget* parent, bool selectMode, int filterMode)
    : TLWidget(parent, TLWidgetStyle(QColor(231, 238, 244), 0, 0, Qt::transparent)),
      m_mainList(new TLListWidget(this, scaledListWidgetStyle(QStringLiteral("#general.listwidget")))),
      m_searchList(new TLListWidget(this, scaledListWidgetStyle(QStringLiteral("#general.listwidget")))),
      m_searchEdit(new TLLineEdit(this, scaledEditStyle())),
      m_rowRun(new SlicedRun(this)),
      m_selectMode(selectMode),
      m_filterMode(filterMode)
{
    m_mainList->setItemTextWidth(scaledPixels(250 - 114));
    const QPixmap search = themePixmap(QStringLiteral("#search"));
    if (!search.isNull())
        m_searchEdit->addAction(QIcon(search.scaledToWidth(scaledPixels(18), Qt::SmoothTransformation)),
                                QLineEdit::TrailingPosition);
    m_searchEdit->setPlaceholderText(LngTexts::lng_userlist_searchEdit);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &userlistwidget::onFilterUpdate);
    m_searchList->hide();
    m_mainList->setToolTip(LngTexts::lng_watchvideo_tip);
    m_searchList->setToolTip(LngTexts::lng_watchvideo_tip);
    if (m_selectMode)
        sortItems();
}

// Without a main window this is false, so arrivals and updates are then handled without a sort.
bool userlistwidget::isPresentComplete() const
{
    IxoMeeting* window = getMainWindow();
    return window && window->isPresentComplete();
}

// Decides who gets a row besides the own user, whom missingRows and sortItems let through without
// asking. An unknown filter mode admits nobody.
bool userlistwidget::passesFilter(const SharedRef<CUser>& user) const
{
    switch (m_filterMode) {
    case 0:
        return true;
    case 32:
        return user->HasVideo();
    case 63: {
        const int type = user->GetType();
        return type != 0 && !UserKind::isTelephone(type) && type != 5 && type != 6 && user->HasVideo();
    }
    default:
        return false;
    }
}

// Looks up with constFind because m_items[userId] would insert an empty entry, and missingRows
// would then take that user as already having a row.
ListItemWidget* userlistwidget::itemFor(int userId, int cameraIndex) const
{
    const auto rows = m_items.constFind(userId);
    return rows == m_items.constEnd() ? nullptr : rows->value(cameraIndex, nullptr);
}

// User 12 with cameras 0 and 2 gives "12:0" and "12:2".
QStringList userlistwidget::rowKeys() const
{
    QStringList keys;
    for (int i = 0; i < m_mainList->count(); ++i) {
        if (auto* row = qobject_cast<ListItemWidget*>(m_mainList->item(i)))
            keys << QStringLiteral("%1:%2").arg(row->userId()).arg(row->cameraIndex());
    }
    return keys;
}

// ---------------------------------------------------------------------------
// Rows

ListItemWidget* userlistwidget::rowFor(const SharedRef<CUser>& user, int cameraIndex)
{
    const int userId = user->GetUserId();
    ListItemWidget* row = itemFor(userId, cameraIndex);
    if (!row) {
        // The row starts hidden, as it is already a child of the list's container but has no place
        // there until the list receives it.
        row = new ListItemWidget(m_mainList->container(), m_selectMode);
        row->hide();
        connect(row, &ListItemWidget::sig_signclicked, this, &userlistwidget::onRowSignClicked);
        m_items[userId].insert(cameraIndex, row);
    }
    // Bound on reuse as well: the user's data may have changed, and a row from makeRow carries
    // nothing but its id so far.
    row->bindItem(user, cameraIndex);
    return row;
}

// Appends the user's rows, main camera first, and returns the main one. The camera list must not
// be empty, since front() is taken unchecked. If a user had rows for cameras 0 and 1 and now has 0
// and 2, row 1 is deleted, row 0 is reused and row 2 is made.
ListItemWidget* userlistwidget::addUser(const SharedRef<CUser>& user, QList<TLListWidgetItem*>& rows)
{
    // Rows that no longer belong go first: the main row is never one of
    // them, whatever the user's camera list says.
    const std::vector<int> cameras = CameraRows::of(user);
    const int userId = user->GetUserId();
    const auto present = m_items.constFind(userId);
    if (present != m_items.constEnd()) {
        // A copy of the keys, because removeCameraItem changes the map they come from.
        const QList<int> keys = present->keys();
        for (int camera : CameraRows::stale(std::vector<int>(keys.begin(), keys.end()), cameras))
            removeCameraItem(userId, camera);
    }
    ListItemWidget* main = rowFor(user, cameras.front());
    rows << main;
    for (size_t i = 1; i < cameras.size(); ++i)
        rows << rowFor(user, cameras[i]);
    return main;
}

// The row leaves the list and the map before it is deleted, so neither is left holding a dangling
// pointer.
void userlistwidget::removeCameraItem(int userId, int cameraIndex)
{
    ListItemWidget* row = itemFor(userId, cameraIndex);
    if (!row)
        return;
    closeVideo(userId, cameraIndex);
    m_mainList->removeItem(row);
    m_items[userId].remove(cameraIndex);
    delete row;
}

void userlistwidget::closeVideo(int userId, int cameraIndex)
{
    if (IxoMeeting* window = getMainWindow())
        emit window->signal_controlVideo(userId, cameraIndex, false);
}

void userlistwidget::updateItem(int userId, int cameraIndex)
{
    SharedRef<CUser> user = getUserById(userId);
    ListItemWidget* row = itemFor(userId, cameraIndex);
    if (!user || !row)
        return;
    // The default camera's row stands for the person and shows the user's name and role icon; a
    // further camera's row shows the camera's name and the fixed icon 3.
    const bool isDefault = cameraIndex == getDefaultCameraIndex(user);
    row->setName(isDefault ? QString::fromUtf8(user->GetName())
                           : QString::fromStdString(getCameraName(user, unsigned(cameraIndex))));
    // Stream users take their video state from the CUserEx record. If that is gone, the row keeps
    // its previous video, microphone and icon state.
    if (isStreamUserId(userId)) {
        SharedRef<CUserEx> stream = CUserMgrEx::instance()->getUserByKey(userId);
        if (!stream)
            return;
        row->setVideoState(stream->IsVideoOpened(), stream->HasVideo());
    } else {
        row->setVideoState(isCameraWatched(user, cameraIndex), user->HasVideo());
    }
    // Observers are shown as having no audio, whatever their device reports.
    row->setMicState(getAudioStatus(user), user->HasAudio() && user->GetRole() != UserRole::Observer);
    row->setUserIcon(isDefault ? user->GetRole() : 3, user->GetType(), getControlStatus(user));
}

// ---------------------------------------------------------------------------
// Order

void userlistwidget::requestSort()
{
    // Requests made during a run fold into it, since its end leads to a sort or to another look
    // for missing rows. Three newcomers cost one run that makes three rows, then an empty run that
    // ends in sortItems; a fourth who arrives meanwhile is found by the second look.
    if (m_rowRun->isRunning())
        return;
    // Rows are widgets with buttons: a large set of them is made a slice at
    // a time, so the window stays live; the sort then only binds and places
    // them.
    std::deque<int> missing = missingRows();
    // Read before the queue is moved into the run; afterwards its contents can't be relied on.
    const bool making = !missing.empty();
    m_rowRun->start(
        std::move(missing),
        [this](int id) {
            makeRow(id);
            return true;
        },
        [this, making] {
            // The sort after a slice that made rows gets a turn of its own,
            // so that no turn holds both.
            if (making)
                requestSort();
            else
                sortItems();
        });
}

// The condition has to match the one in sortItems and what makeRow accepts. A user reported here
// for whom makeRow makes no row would keep sortItems and requestSort calling each other without
// end.
std::deque<int> userlistwidget::missingRows() const
{
    std::deque<int> missing;
    const int own = getMyUserId();
    for (int id : getUserIdList()) {
        if (m_items.contains(id))
            continue;
        SharedRef<CUser> user = getUserById(id);
        if (user && (id == own || passesFilter(user)))
            missing.push_back(id);
    }
    return missing;
}

void userlistwidget::makeRow(int id)
{
    // The user may have left, or got a row another way, since the queue was filled; a second row
    // would replace the first in the map and leak it from there.
    SharedRef<CUser> user = getUserById(id);
    if (!user || m_items.contains(id))
        return;
    auto* row = new ListItemWidget(m_mainList->container(), m_selectMode);
    row->setUserId(id);
    // Making and styling rows costs most: done here, a slice at a time.
    m_mainList->prepareItem(row);
    connect(row, &ListItemWidget::sig_signclicked, this, &userlistwidget::onRowSignClicked);
    m_items[id].insert(getDefaultCameraIndex(user), row);
}

// Sorts at once only if each user to be shown has a row; otherwise it returns with the list
// unchanged and the sort follows after the sliced run.
void userlistwidget::sortItems()
{
    if (!missingRows().empty()) {
        requestSort();
        return;
    }
    const int scroll = m_mainList->verticalScrollPercent();
    // A reference, not a copy: sorting it changes the order for everyone who reads the shared
    // list.
    std::vector<int>& ids = getUserIdList();
    AttendeeOrder::sort(ids, getUserById);
    QList<TLListWidgetItem*> rows;
    rows.reserve(int(ids.size()));
    // The own row goes first regardless of sort order and filter, and the loop skips it to avoid
    // placing it twice. With sorted ids 5, 9, 7 and own id 9, the rows come out as 9, 5, 7.
    const int own = getMyUserId();
    if (SharedRef<CUser> self = getUserById(own))
        m_ownItem = addUser(self, rows);
    for (int id : ids) {
        if (id == own)
            continue;
        SharedRef<CUser> user = getUserById(id);
        if (user && passesFilter(user))
            addUser(user, rows);
    }
    // Someone who no longer passes the filter is left out here, but the row stays in m_items for
    // later use.
    m_mainList->setItems(rows);
    m_mainList->setVerticalScrollPercent(scroll);
}

// ---------------------------------------------------------------------------
// Meeting events

void userlistwidget::OnConnect(QString result, int ownUserId)
{
    if (result != QLatin1String(kConnectSuccess))
        return;
    addUserId(ownUserId);
    SharedRef<CUser> self = getUserById(ownUserId);
    if (!self)
        return;
    QList<TLListWidgetItem*> rows;
    m_ownItem = addUser(self, rows);
    // On a repeated connect the own rows may already be in the list, so those are not added again.
    for (TLListWidgetItem* row : qAsConst(rows)) {
        if (m_mainList->indexOf(row) < 0)
            m_mainList->addItem(row);
    }
    // UniqueConnection keeps a repeated connect from delivering each microphone value twice to the
    // same row.
    connect(this, &userlistwidget::sig_setMicvalue, m_ownItem.data(), &ListItemWidget::onSetMicValue,
            Qt::UniqueConnection);
    emit userCountChange(1);
}

void userlistwidget::OnUserIn(int userId)
{
    if (getUserById(userId))
        addUserId(userId);
    // Until the initial attendee list is complete, ids are just collected; OnPresentComplete then
    // sorts them together.
    if (!isPresentComplete())
        return;
    requestSort();
    emit userCountChange(getOnlineUserCount());
}

void userlistwidget::OnUserOut(int userId)
{
    // The meeting window may have unlinked the placeholder of an invited
    // person who joined under this id already; it is still under minus the
    // user's web id.
    SharedRef<CUserEx> placeholder = CUserMgrEx::instance()->findUserById(userId);
    if (!placeholder) {
        SharedRef<CUser> user = getUserById(userId);
        // A web id of 9 leads to the placeholder under key -9. A negative userId is such a key
        // itself, so it is not looked up this way.
        if (user && user->GetThirdId() != 0 && userId > 0)
            placeholder = CUserMgrEx::instance()->getUserByKey(-user->GetThirdId());
    }
    removeUserId(userId);
    emit userCountChange(getOnlineUserCount());
    // Taking the rows out of the map first means that a slot reached through closeVideo can't find
    // a row about to be deleted.
    const QMap<int, ListItemWidget*> rows = m_items.take(userId);
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        m_mainList->removeItem(it.value());
        closeVideo(userId, it.key());
        delete it.value();
    }
    // Removing rows leaves the others in order, so a sort is needed just to bring the placeholder
    // back into the list.
    if (placeholder)
        sortItems();
}

void userlistwidget::OnPresentComplete()
{
    sortItems();
    emit userCountChange(getOnlineUserCount());
}

void userlistwidget::onPeerUpdate(int userId, int cameraIndex, bool needSort)
{
    SharedRef<CUser> user = getUserById(userId);
    if (!user)
        return;
    // Updates for a disabled camera are dropped if the user has several; a user's sole camera is
    // still handled, so its row can show the change.
    if (!isCameraEnabled(user, unsigned(cameraIndex)) && getCameraCount(user) > 1)
        return;
    updateItem(userId, cameraIndex);
    if (needSort && isPresentComplete())
        sortItems();
    // A video being watched is closed once its user has no video left.
    if (isCameraWatched(user, cameraIndex) && !user->HasVideo())
        closeVideo(userId, cameraIndex);
}

void userlistwidget::OnChairManChange(int oldChairman, int newChairman)
{
    if (getUserById(oldChairman))
        updateItem(oldChairman, 0);
    if (getUserById(newChairman))
        updateItem(newChairman, 0);
    if (isPresentComplete())
        sortItems();
}

void userlistwidget::OnCameraChange(int userId)
{
    debugOutput(QStringLiteral("\n^^^userlistwidget::OnCameraChange::sortItems.uid: %1").arg(userId));
    // The sort goes through addUser, which drops rows of cameras that are gone and adds rows for
    // new ones.
    sortItems();
}

void userlistwidget::clearUserlistWidget()
{
    // Cancelled first, or a pending slice could make new rows after the clearing.
    m_rowRun->cancel();
    m_mainList->clear();
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        qDeleteAll(it.value());
        // A pick list deletes its own rows but leaves the shared ids and user records alone, as
        // the meeting still uses them.
        if (!m_selectMode)
            removeUserId(it.key());
    }
    m_items.clear();
    if (m_selectMode)
        return;
    clearUserIds();
    emit userCountChange(0);
    CUserMgrEx::instance()->clear();
}

void userlistwidget::OpenChairManVideo()
{
}

// ---------------------------------------------------------------------------
// Reply marks

void userlistwidget::onGetReplyStudents(QList<int> thirdIds)
{
    for (int thirdId : qAsConst(thirdIds)) {
        SharedRef<CUser> user = findUserByThirdId(thirdId);
        if (user) {
            if (ListItemWidget* row = itemFor(user->GetUserId(), 0))
                row->setMarked(1);
        }
        // Remembered even if the person is absent or has no row at the moment.
        if (!m_markedStudents.contains(thirdId))
            m_markedStudents << thirdId;
    }
}

void userlistwidget::onUpdateStudentReply(int thirdId)
{
    SharedRef<CUser> user = findUserByThirdId(thirdId);
    if (user && itemFor(user->GetUserId(), 0) && !m_markedStudents.contains(thirdId))
        m_markedStudents << thirdId;
}

void userlistwidget::onRowSignClicked(bool marked)
{
    // Relies on sender(), so this works as a slot of a row's signal; called directly, it finds no
    // row and does nothing.
    auto* row = qobject_cast<ListItemWidget*>(sender());
    SharedRef<CUser> user = row ? getUserById(row->userId()) : SharedRef<CUser>();
    if (!user)
        return;
    const int thirdId = user->GetThirdId();
    if (marked && !m_markedStudents.contains(thirdId))
        m_markedStudents << thirdId;
    else if (!marked)
        m_markedStudents.removeAll(thirdId);
}

// ---------------------------------------------------------------------------
// Search and layout

void userlistwidget::onFilterUpdate(QString text)
{
    if (text.isEmpty()) {
        m_mainList->show();
        m_searchList->hide();
        layoutLists();
        return;
    }
    m_mainList->hide();
    // The list lets go of the old copies before they are deleted.
    m_searchList->clear();
    qDeleteAll(m_searchItems);
    m_searchItems.clear();
    QList<TLListWidgetItem*> found;
    // Walks the map, so results come in ascending user id, not in attendee order, with one row per
    // user for the default camera. The match is a case-sensitive substring: "an" finds "Hanna",
    // "AN" does not.
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        SharedRef<CUser> user = getUserById(it.key());
        if (!user)
            continue;
        const int camera = getDefaultCameraIndex(user);
        const QString name = QString::fromUtf8(user->GetName());
        if (!it.value().value(camera) || !name.contains(text, Qt::CaseSensitive))
            continue;
        // A widget can have just one parent, so the search list needs its own rows. They are
        // filled once here and not updated by later meeting events.
        auto* copy = new ListItemWidget(m_searchList->container(), false);
        copy->setUserId(it.key());
        copy->setVideoState(isCameraWatched(user, camera), user->HasVideo());
        copy->setMicState(getAudioStatus(user), user->HasAudio() && user->GetRole() != UserRole::Observer);
        copy->setName(name);
        copy->setUserIcon(user->GetRole(), user->GetType(), getControlStatus(user));
        found << copy;
        m_searchItems.insert(it.key(), copy);
    }
    m_searchList->setItems(found);
    m_searchList->show();
    layoutLists();
}

void userlistwidget::layoutLists()
{
    const int editHeight = scaledPixels(30);
    // The edit sits one pixel above the top edge. With a scaled height of 30 it ends where the
    // lists begin, at 29, and in a widget 400 high each list gets 371. Both lists share that
    // rectangle because one of them is hidden.
    m_searchEdit->setGeometry(0, -1, width(), editHeight);
    const int top = editHeight - 1;
    m_mainList->setGeometry(0, top, width(), height() - top);
    m_searchList->setGeometry(0, top, width(), height() - top);
}

void userlistwidget::resizeEvent(QResizeEvent*)
{
    layoutLists();
}

void userlistwidget::showEvent(QShowEvent* event)
{
    TLWidget::showEvent(event);
    m_searchEdit->setFocus(Qt::OtherFocusReason);
}
