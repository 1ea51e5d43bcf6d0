#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class TLListWidget;

// One row of a TLListWidget: paints its background, separator, icon and
// elided text from the list's style. Subclasses add widgets of their own.
// A row changes its checked state only when told: pressing it does not.
class TLListWidgetItem : public QWidget
{
    Q_OBJECT

public:
    explicit TLListWidgetItem(QWidget* parent);
    TLListWidgetItem(const QString& text, QWidget* parent);
    TLListWidgetItem(const QPixmap& icon, const QString& text, QWidget* parent);

    void setText(const QString& text);
    QString text() const;
    void setIcon(const QPixmap& icon);
    QPixmap icon() const;
    void setChecked(bool checked);
    bool isChecked() const;
    void setDisabled(bool disabled);
    bool isEnabled() const;
    void setToolTip(const QString& tip);
    QString toolTip() const;
    void setListWidget(TLListWidget* list);
    TLListWidget* listWidget() const;

protected:
    enum StateFlag { Hover = 1, Checked = 2, Disabled = 4 };

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    int m_flags = 0;

private:
    void setFlag(int flag, bool on);

    QString m_text;
    TLListWidget* m_list = nullptr;
    QPixmap m_icon;
};
