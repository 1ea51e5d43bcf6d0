#pragma once

#include <QList>
#include <QObject>
#include <QSet>

class TLButton;

// Forwards its members' clicks and toggles as group signals and, when
// exclusive, unchecks the other members whenever one toggles. It does not own
// its buttons; a member that is destroyed is forgotten.
class TLButtonGroup : public QObject
{
    Q_OBJECT

public:
    explicit TLButtonGroup(QObject* parent = nullptr);

    // Only the group's own flag: members keep the flag they were given when
    // they were added.
    void setExclusive(bool exclusive);
    bool isExclusive() const;

    void addButton(TLButton* button);
    void removeButton(TLButton* button);
    TLButton* checkedButton() const;
    QList<TLButton*> buttons() const;

signals:
    void buttonClicked(TLButton* button);
    void buttonToggled(TLButton* button, bool checked);

private:
    void onMemberToggled(TLButton* button, bool checked);

    QSet<TLButton*> m_buttons;
    bool m_exclusive = false;
};
