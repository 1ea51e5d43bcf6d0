#pragma once

#include "QMessageBoxEx.h"

#include "tlui/tllabel.h"
#include "tlui/tlradiobutton.h"

// Leave confirmation that asks for one of three reasons; confirming without
// one shows a red hint and keeps the box open.
class ExitMsgBox : public QMessageBoxEx
{
    Q_OBJECT

public:
    explicit ExitMsgBox(QWidget* parent = nullptr);

    // 1 solved, 2 unsolved, 3 other (also when none is chosen).
    int exitReason() const;

public slots:
    void onSolvedButtonClicked();
    void onUnsolvedButtonClicked();
    void onOtherButtonClicked();
    void onClickSure(bool checked) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepOnlyChecked(TLRadioButton* chosen);

    TLRadioButton m_solved;
    TLRadioButton m_unsolved;
    TLRadioButton m_other;
    TLLabel m_hint;
};
