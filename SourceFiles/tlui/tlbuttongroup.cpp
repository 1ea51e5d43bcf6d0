/*
 * Links buttons through their signals: a member's toggle arrives in onMemberToggled, which
 * unchecks the others in an exclusive group and reports the state of each member. The set of
 * members guards against double connections and stale pointers.
 */
#include "tlbuttongroup.h"

#include "tlbutton.h"

TLButtonGroup::TLButtonGroup(QObject* parent) : QObject(parent)
{
}

void TLButtonGroup::setExclusive(bool exclusive)
{
    m_exclusive = exclusive;
}

bool TLButtonGroup::isExclusive() const
{
    return m_exclusive;
}

void TLButtonGroup::addButton(TLButton* button)
{
    if (!button || m_buttons.contains(button))
        return;
    m_buttons.insert(button);
    button->setExclusive(m_exclusive);
    connect(button, &TLButton::toggled, this,
            [this, button](bool checked) { onMemberToggled(button, checked); });
    connect(button, &TLButton::clicked, this, [this, button] { emit buttonClicked(button); });
    // Owners need not remember to take a member out before deleting it.
    connect(button, &QObject::destroyed, this, [this, button] { m_buttons.remove(button); });
}

void TLButtonGroup::removeButton(TLButton* button)
{
    if (!m_buttons.remove(button))
        return;
    // Drops all connections to this group, so adding the button again does not report its signals
    // twice.
    disconnect(button, nullptr, this, nullptr);
}

TLButton* TLButtonGroup::checkedButton() const
{
    for (TLButton* button : m_buttons) {
        if (button->isChecked())
            return button;
    }
    return nullptr;
}

QList<TLButton*> TLButtonGroup::buttons() const
{
    return m_buttons.values();
}

void TLButtonGroup::onMemberToggled(TLButton* source, bool checked)
{
    // Walk a copy: a receiver of buttonToggled may remove or delete members.
    const QList<TLButton*> members = m_buttons.values();
    for (TLButton* button : members) {
        if (!m_buttons.contains(button))
            continue;
        if (button == source) {
            emit buttonToggled(button, checked);
            continue;
        }
        if (m_exclusive)
            button->setChecked(false);
        // Sent even for a member whose state did not change, in the set's unspecified order.
        emit buttonToggled(button, button->isChecked());
    }
}
