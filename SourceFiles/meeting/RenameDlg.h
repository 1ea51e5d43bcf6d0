#pragma once

#include "gui/GeneralDialog.h"

class QLineEdit;
class TLButton;
class TLLabel;

// The one dialog that gives an attendee a new nickname. The attendee list
// opens and shows it; the RoomMsg::ChangeName room message uses it unseen to apply
// the local user's new name.
class RenameDlg : public GeneralDialog
{
    Q_OBJECT

public:
    // Creates the dialog on first use and fills it for that user.
    static RenameDlg* open(int userId, const QString& currentName, int index);
    static RenameDlg* openForSelf(const QString& currentName, int index);

    void setName(const QString& name);
    // Sets the typed name as the user's nickname; an empty or unchanged name
    // changes nothing.
    void apply();

    int userId() const { return m_userId; }
    int index() const { return m_index; }
    QLineEdit* nameField() const { return m_nameField; }

public slots:
    void okClicked(bool checked);
    void okClicked();
    void closeClicked(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    RenameDlg();

    TLLabel* m_prompt;
    QLineEdit* m_nameField;
    TLButton* m_okButton;
    TLButton* m_cancelButton;
    QString m_rememberedName;
    int m_index = 0;
    int m_userId = 0;
};
