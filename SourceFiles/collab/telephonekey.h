#pragma once

#include <QPointer>
#include <QString>

#include "tlui/tlwidget.h"

class PopUpWindow;
class TLButton;
class TLLabel;
class TLLineEdit;
class userlistwidget;

// The chairman's telephone keypad: dials a number or a dial address into the
// meeting through the engine and hangs it up again. A call that needs a
// video to send lets the chairman pick one from the attendees first.
class telephonekey : public TLWidget
{
    Q_OBJECT

public:
    explicit telephonekey(QWidget* parent = nullptr);
    ~telephonekey() override;

    TLLineEdit* numberField() const { return m_number; }
    TLLineEdit* nameField() const { return m_name; }
    TLButton* digitButton(int digit) const { return m_digits[digit]; }
    TLButton* backButton() const { return m_back; }
    TLButton* callButton() const { return m_call; }
    TLLabel* statusLabel() const { return m_status; }
    QString calledNumber() const { return m_calledNumber; }
    userlistwidget* pickList() const;

public slots:
    void slot_recBtn0(bool checked);
    void slot_recBtn1();
    void slot_recBtn2();
    void slot_recBtn3();
    void slot_recBtn4();
    void slot_recBtn5();
    void slot_recBtn6();
    void slot_recBtn7();
    void slot_recBtn8();
    void slot_recBtn9();
    void slot_recBtnBack();
    void slot_recBtnCall();
    void setTelStatus(QString text, int status);
    // The pick list's choice of the video to send with the call.
    void onPickerUserSelected(int userId, int cameraIndex);
    // The pick list's window was closed without a choice.
    void closePicker();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void appendDigit(int digit);
    void dial(const QString& number, const QString& name);
    void openPicker();
    void discardPicker();
    void showBubble(QWidget* anchor, const QString& text);

    TLLineEdit* m_number;
    TLLineEdit* m_name;
    TLButton* m_digits[10];
    TLButton* m_back;
    TLButton* m_call;
    TLLabel* m_status;
    QString m_calledNumber;
    QString m_calledName;
    QPointer<userlistwidget> m_pickList;
};
