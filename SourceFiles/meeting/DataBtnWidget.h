#pragma once

#include "tlui/tlwidget.h"

#include <QString>

class MarqueeButton;
class TLButton;
class TLButtonGroup;

// The data area's tab strip: one checkable tab per view. A click switches
// the local view and, for users with the right, publishes it to the room as
// RoomMsg::DataCurSel; a view the room selects arrives through onSyncTabCurSel.
class DataBtnWidget : public TLWidget
{
    Q_OBJECT

public:
    explicit DataBtnWidget(QWidget* parent);

    void showFileTab(bool show);
    void showDeskTab(bool show);
    void showWebTab(bool show);
    void showMediaTab(bool show);
    void showLinkTab(const QString& caption);
    void setFileTabText(const QString& text);

    // The tab of a view code (0, 1, 2, 3, 10), null for any other.
    TLButton* tab(int view) const;
    // The view code of the checked tab, -1 when none is.
    int currentView() const;

signals:
    void sig_showFileShare();
    void sig_showDeskShare();
    void sig_showWebShare();
    void sig_showUrlWidget();
    void sig_showMediaShare();

public slots:
    void buttonToggled(TLButton* btn, bool check);
    void onSyncTabCurSel(int view);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTab(TLButton* tab, bool show, std::initializer_list<TLButton*> fallback);
    void publish(TLButton* clicked);
    void layoutTabs();

    TLButtonGroup* m_group;
    MarqueeButton* m_fileTab;
    TLButton* m_deskTab;
    TLButton* m_linkTab;
    TLButton* m_webTab;
    TLButton* m_mediaTab;
    QString m_fileTabText;
};
