#pragma once

#include "SharedRef.h"
#include "collab/AttendeeMenu.h"
#include "tlui/tllistwidgetitem.h"

class CUser;
class QMenu;
class QPushButton;

// One row of the attendee list: a user, or one further camera of a user.
// It shows who the user is, the camera and microphone state, the own
// microphone level and the reply mark, and starts every per-attendee action:
// a left click opens or closes the video, the context menu offers what the
// local user may do. In select mode (a pick list) a click only reports the
// row and there is no menu.
class ListItemWidget : public TLListWidgetItem
{
    Q_OBJECT

public:
    // The parent is where the row lives until a list takes it.
    ListItemWidget(QWidget* parent, bool selectMode);

    void bindItem(SharedRef<CUser> user, int cameraIndex);
    void setVideoState(bool watched, bool hasCamera);
    void setMicState(int audioStatus, bool hasMicrophone);
    void setUserIcon(int role, int type, int controlStatus);
    // 0 unmarked, 1 marked; other values change nothing.
    void setMarked(int state);
    // The text shown: the user's name, or the camera's for an extra camera.
    void setName(const QString& name);
    void setUserId(int userId);

    int userId() const { return m_userId; }
    QString name() const { return m_name; }
    int cameraIndex() const { return m_cameraIndex; }
    bool isExtraCamera() const { return m_extraCamera; }
    int shownRole() const { return m_shownRole; }
    bool isMarked() const { return m_marked; }
    bool isCameraOn() const { return m_cameraOn; }
    bool isManualSync() const { return m_manualSync; }
    int micLevel() const { return m_micLevel; }
    bool isSelectMode() const { return m_selectMode; }
    // Theme names of the pictures shown now; empty for none.
    QString identityPictureName() const { return m_identityName; }
    QString cameraPictureName() const { return m_cameraName; }
    QString micPictureName() const { return m_micName; }
    QString markPictureName() const { return m_markName; }
    QPushButton* micButton() const { return m_micButton; }
    QPushButton* markButton() const { return m_markButton; }

    // The context menu as it would open now, null where the row offers none.
    // The process keeps one set of menus: building another releases it.
    QMenu* buildContextMenu();
    void showContextMenu(const QPoint& globalPos);

signals:
    void sig_signclicked(bool marked);

public slots:
    void cameraClicked(bool checked);
    void micClicked(bool checked);
    void signClicked(bool checked);
    void doChat();
    void doRename();
    void doSetFocus();
    void doSetVideo4Sip();
    void doHungUp();
    void doSetMainSpeaker();
    void doCanncelMainSpeaker();
    void doKicked();
    void switchChariman();
    void doAllowSpeak();
    void doCannelSpeak();
    void doOpenVideo();
    void doVideoDevice();
    void onSetMicValue(int value);
    void onManualSyncChange(int userId, int cameraIndex, bool on);
    void onDias(int userId, int cameraIndex, bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AttendeeMenu::Facts menuFacts(SharedRef<CUser> user) const;
    const char* slotOf(AttendeeMenu::Action action) const;
    void showBubble(const QString& text);
    void toggleVideo(SharedRef<CUser> user, bool watched);
    void setMicLevel(int level);
    void setMicButtonLook(const QString& styleSheet, const QString& tip);
    void showMicPicture(const QPixmap& picture, bool visible);
    void connectVideoArea();

    QPixmap m_identityPicture;
    QPixmap m_micPicture;
    QPixmap m_cameraPicture;
    QPixmap m_markPicture;
    QPushButton* m_micButton;
    QPushButton* m_cameraButton;
    QPushButton* m_markButton;
    int m_userId = 0;
    QString m_name;
    int m_micLevel = 0;
    int m_cameraIndex = 0;
    int m_defaultCameraIndex = 0;
    bool m_extraCamera = false;
    int m_shownRole = 0;
    int m_cameraX = 0;
    bool m_marked = false;
    bool m_manualSync = false;
    bool m_cameraOn = false;
    bool m_selectMode;
    QString m_identityName;
    QString m_cameraName;
    QString m_micName;
    QString m_markName;
    QString m_micStyleSheet;
    qint64 m_micButtonPicture = -1;
};
