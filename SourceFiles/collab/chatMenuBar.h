#pragma once

#include "tlui/tlwidget.h"

class AttendeeWidget;
class TLButton;
class TLRadioButton;
class TranslateWidget;

// The strip between the chat history and the input box: to whom the next
// message goes (everyone, or one attendee chosen in the target picker), the
// chat record button and, in the "01" edition, the translation button.
class chatMenuBar : public TLWidget
{
    Q_OBJECT

public:
    explicit chatMenuBar(QWidget* parent);
    ~chatMenuBar() override;

    // 0 is everyone.
    int targetId() const { return m_targetId; }
    void setChatTarget(int userId);
    void addTargetUser(int userId);
    void removeTargetUser(int userId);
    void updateTargetUser(int userId, const QString& name);
    void resetTargets();

    // 36 (scaled) when the target buttons and the record button fit side by
    // side at that width; else the record button takes a row of its own.
    int barHeight(int width) const;

    int selectableCount() const { return m_selectableCount; }
    TLButton* historyButton() const { return m_historyButton; }
    TLRadioButton* allButton() const { return m_allButton; }
    TLRadioButton* privateButton() const { return m_privateButton; }
    TLButton* translateButton() const { return m_translateButton; }
    AttendeeWidget* picker() const { return m_picker; }
    // Null until the translation button was first used.
    TranslateWidget* translatePopup() const { return m_translatePopup; }

signals:
    void translateClicked();

public slots:
    void clickhistory(bool checked);
    void onClickSingleBtn(bool checked);
    void onClickSingleAll(bool checked);
    void onInitModule();
    void onClickTranslate(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onPickerClosed(int);

private:
    void showEveryone();
    struct RowWidths
    {
        int all;
        int privateX;
        int privateCaption; // for "choose attendee", whatever it shows now
        int history;
        // The record button has a row of its own below the target buttons.
        bool stacked;
    };
    RowWidths rowWidths(int width) const;
    bool isStacked(int width) const;

    int m_targetId = 0;
    TLButton* m_historyButton;
    TLRadioButton* m_allButton;
    TLRadioButton* m_privateButton;
    AttendeeWidget* m_picker;
    TLButton* m_translateButton;
    int m_selectableCount = 0;
    TranslateWidget* m_translatePopup = nullptr;
};
