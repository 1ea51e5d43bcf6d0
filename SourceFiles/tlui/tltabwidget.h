#pragma once

#include "tlbuttonstyle.h"
#include "tlstatepixmaps.h"
#include "tltabstyle.h"
#include "tlwidget.h"

#include <QMap>
#include <QSize>
#include <QVector>

class TLButton;
class TLButtonGroup;

// A row of checkable tab buttons in an exclusive group over one page per tab;
// checking a tab shows its page and hides the others. The row is laid out by
// fixed numbers (tab size and x offset) and underlined, the current tab's part
// of the line thicker and in its own colour.
class TLTabWidget : public TLWidget
{
    Q_OBJECT

public:
    TLTabWidget(QWidget* parent, const TLTabStyle& style);
    // Pages and corner widgets outlive the tab widget as children of its
    // parent.
    ~TLTabWidget() override;

    int addTab(QWidget* page, const TLStatePixmaps& icons, const QString& text, int iconPosition);
    int addTab(QWidget* page, const QString& text, const TLStatePixmaps& icons, int iconPosition);
    int insertTab(int index, QWidget* page, const QString& text, const TLStatePixmaps& icons,
                  int iconPosition);
    int insertTab(int index, QWidget* page, const TLStatePixmaps& icons, const QString& text,
                  int iconPosition);
    // Deletes the tab's button only; its page and corner widget stay as they
    // are and the other buttons keep their places until the next layout.
    void removeTab(int index);
    // Deletes every tab button and hands pages and corner widgets back to the
    // tab widget's parent.
    void clear();

    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);
    int currentIndex() const;
    int count() const;
    QWidget* widget(int index) const;
    int indexOf(QWidget* page) const;

    void setTabText(int index, const QString& text);
    QString tabText(int index) const;
    void setTabEnabled(int index, bool enabled);
    bool isTabEnabled(int index) const;
    void setTabIcon(int index, const TLStatePixmaps& icons);
    void setTabToolTip(int index, const QString& tip);
    void setTabIconPosition(int index, int position);
    void setTabCornerWidget(int index, QWidget* widget);
    QWidget* tabCornerWidget(int index) const;
    TLButton* tabButton(int index) const;

    void setTabSize(const QSize& size);
    QSize tabSize() const;
    void setTabOffset(int offset);

signals:
    void currentChanged(int index);

public slots:
    void onButtonToggled(TLButton* button, bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TLButtonStyle tabButtonStyle(const TLStatePixmaps& icons) const;
    int insertButton(int index, QWidget* page, const QString& text, const TLStatePixmaps& icons,
                     int iconPosition);
    void layoutTabs();

    TLButtonGroup* m_group;
    QVector<TLButton*> m_buttons;
    QMap<TLButton*, QWidget*> m_pages;
    QMap<TLButton*, QWidget*> m_corners;
    int m_tabWidth = 60;
    int m_tabHeight = 25;
    TLTabStyle m_style;
    int m_lastIndex = 0;
    int m_tabOffset = 5;
};
