#pragma once

#include "gui/GeneralDialog.h"

// The meeting summary dialog. Least form: the room-control issue builds it;
// until then an empty dialog with the slots the title bar connects.
class SummaryWidget : public GeneralDialog
{
    Q_OBJECT

public:
    explicit SummaryWidget(int mode);

public slots:
    void OnFeedBack(int status, int userId);
    void OnChairManChange(int oldChairman, int newChairman);
    void OnConnect(QString result, int id);
    void OnUserOut(int userId);
};
