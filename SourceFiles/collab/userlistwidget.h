#pragma once

#include "SharedRef.h"
#include "tlui/tlwidget.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <deque>

class CUser;
class ListItemWidget;
class SlicedRun;
class TLLineEdit;
class TLListWidget;
class TLListWidgetItem;

// The people of the meeting as rows, sorted by role and state, with a search
// box that filters by name. The side panel's instance follows the meeting
// and keeps the process-wide id list in its order; a pick list (select mode,
// filter 32 or 63) shows the attendees as they are when it is made and
// reports the row picked.
class userlistwidget : public TLWidget
{
    Q_OBJECT

public:
    // filterMode 0: everyone; 32: users with a camera; 63: users with a
    // camera whose type is not 0, 4, 5, 6 or 7.
    userlistwidget(QWidget* parent, bool selectMode, int filterMode);

    void sortItems();
    // The row of that user and camera; null when there is none.
    ListItemWidget* itemFor(int userId, int cameraIndex) const;
    TLListWidget* mainList() const { return m_mainList; }
    TLListWidget* searchList() const { return m_searchList; }
    TLLineEdit* searchEdit() const { return m_searchEdit; }
    QList<int> markedStudents() const { return m_markedStudents; }
    // Rows of the main list as "user:camera", in list order.
    QStringList rowKeys() const;

signals:
    void userCountChange(int count);
    void sig_setMicvalue(int value);
    void sig_selectUser(int userId, int cameraIndex);

public slots:
    void OnConnect(QString result, int ownUserId);
    void OnUserIn(int userId);
    void OnUserOut(int userId);
    void OnPresentComplete();
    void onPeerUpdate(int userId, int cameraIndex, bool needSort);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnCameraChange(int userId);
    void clearUserlistWidget();
    void onGetReplyStudents(QList<int> thirdIds);
    void onUpdateStudentReply(int thirdId);
    void OpenChairManVideo();
    void onFilterUpdate(QString text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onRowSignClicked(bool marked);

private:
    bool passesFilter(const SharedRef<CUser>& user) const;
    bool isPresentComplete() const;
    // Asks for one re-sort after the events already queued: a burst of
    // arrivals costs one sort.
    void requestSort();
    // Users in the list without a row yet, and the making of one.
    std::deque<int> missingRows() const;
    void makeRow(int id);
    ListItemWidget* addUser(const SharedRef<CUser>& user, QList<TLListWidgetItem*>& rows);
    ListItemWidget* rowFor(const SharedRef<CUser>& user, int cameraIndex);
    void removeCameraItem(int userId, int cameraIndex);
    void updateItem(int userId, int cameraIndex);
    void closeVideo(int userId, int cameraIndex);
    void layoutLists();

    TLListWidget* m_mainList;
    TLListWidget* m_searchList;
    TLLineEdit* m_searchEdit;
    SlicedRun* m_rowRun;
    QMap<int, QMap<int, ListItemWidget*>> m_items;
    QMap<int, ListItemWidget*> m_searchItems;
    QPointer<ListItemWidget> m_ownItem;
    bool m_selectMode;
    int m_filterMode;
    QList<int> m_markedStudents;
};
