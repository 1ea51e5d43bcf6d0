#pragma once

#include <QByteArray>
#include <QString>

#include "gui/GeneralDialog.h"

class QLabel;
class QTextEdit;
class TLButton;

// The meeting summary: the meeting's name, time, sponsor and invitees and
// one shared conclusion kept by the web server. One attendee at a time
// edits it under a lock that travels as the room message RoomMsg::FeedBack; the
// chairman confirms it, after which it is final on every client.
class SummaryWidget : public GeneralDialog
{
    Q_OBJECT

public:
    explicit SummaryWidget(QWidget* parent = nullptr);

    QLabel* nameValue() const { return m_values[0]; }
    QLabel* timeValue() const { return m_values[1]; }
    QLabel* sponsorValue() const { return m_values[2]; }
    QLabel* participantsValue() const { return m_values[3]; }
    QTextEdit* conclusion() const { return m_conclusion; }
    TLButton* cancelButton() const { return m_cancelBtn; }
    TLButton* editButton() const { return m_editBtn; }
    TLButton* confirmButton() const { return m_confirmBtn; }
    bool isEditing() const { return m_editing; }
    bool isOtherEditing() const { return m_otherEditing; }
    bool isRequested() const { return m_requested; }
    bool isConfirmed() const { return m_confirmed; }
    int editorId() const { return m_editorId; }
    QString participantsText() const { return m_participants; }

public slots:
    void OnBtnCancelClicked(bool checked);
    void OnBtnEditAndCommitClicked(bool checked);
    void OnBtnConfirmSummaryClicked(bool checked);
    void OnConnect(QString strResult, int mid);
    void OnUserOut(int uid);
    void OnFeedBack(int status, int uid);
    void OnChairManChange(int oldChairManID, int newChairManID);
    void OnUpdateSummaryResult(int iResult);
    void OnGetSummaryResult(int result, int approval, QString conclusion);
    void OnInviteUsersResult(QByteArray resInfo);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void readOwnRole();
    void startEditing();
    void leaveEditing();
    void sendFeedBack(int status, int userId);
    // A tip box; true when it was answered with its sure button.
    bool tip(const QString& text);
    void tipAndHide(const QString& text);
    void requestConclusion();
    int buttonCount() const;

    QLabel* m_title;
    QLabel* m_captions[4];
    QLabel* m_values[4];
    QLabel* m_tips;
    QTextEdit* m_conclusion;
    TLButton* m_cancelBtn;
    TLButton* m_editBtn;
    TLButton* m_confirmBtn;
    int m_ownRole = 0;
    int m_editorId = 0;
    bool m_editing = false;
    bool m_otherEditing = false;
    bool m_requested = false;
    bool m_confirmed = false;
    // The confirmation is announced once the server stored it.
    bool m_confirmPending = false;
    QString m_participants;
};
