#pragma once

#include "tlui/tlbutton.h"
#include "tlui/tlwidget.h"

class CoursewareWidget;

// The "01" edition's strip under the data area: courseware (the document
// list in a pop-up), upload, share media and share desktop. Becoming
// chairman may start the automatic local recording.
class ToolWidget : public TLWidget
{
    Q_OBJECT

public:
    static const char* const kUploadFilter;
    static const char* const kMediaFilter;
    static const char* const kLocalMediaTypes;

    explicit ToolWidget(QWidget* parent);
    ~ToolWidget() override;

    // The automatic local recording's file for the current time: the program
    // folder + "LocalRecord/" + the meeting id; empty when the meeting id is
    // not all digits (no such folder is made).
    static QString autoRecordPath(const QString& meetingId, const QDateTime& when);

    TLButton& coursewareButton() { return m_coursewareButton; }
    TLButton& uploadButton() { return m_uploadButton; }
    TLButton& mediaButton() { return m_mediaButton; }
    TLButton& desktopButton() { return m_desktopButton; }
    CoursewareWidget* courseware() const { return m_courseware; }

public slots:
    void onPageChange(int fileId, int pageId, int fromId);
    void onShowDocButtonClicked();
    void onShareDocButtonClicked();
    void onShareMediaButtonClicked();
    void onShareDesktopButtonClicked();
    void shareMediaResult(int result);
    void shareAppResult(int result);
    void onChairmanChange(int previous, int current);

private:
    void hintOver(TLButton& button, const QString& text);
    void setShareButtonsVisible(bool visible);
    void startAutoRecording();

    TLButton m_coursewareButton;
    TLButton m_uploadButton;
    TLButton m_mediaButton;
    TLButton m_desktopButton;
    CoursewareWidget* m_courseware;
};
