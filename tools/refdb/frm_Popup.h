#pragma once
// The small status window of the database update: a fixed dialog frame without minimise or
// maximise buttons, owned by the main window (so not in the task bar) and centred on it.
#include <QWidget>

class QLabel;

namespace ovrefdb {

class frm_Popup : public QWidget {
    Q_OBJECT
public:
    explicit frm_Popup(QWidget* owner);

    QLabel* lblStatus = nullptr;
};

}  // namespace ovrefdb
