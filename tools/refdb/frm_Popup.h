#pragma once
// The small status window of the database update: a fixed dialog frame without minimise or
// maximise buttons, owned by the main window (so not in the task bar) and centred on it. It
// shows the step under way and a Cancel button that ends the request waiting for its answer.
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace ovrefdb {

class frm_Popup : public QWidget {
    Q_OBJECT
public:
    explicit frm_Popup(QWidget* owner);

    // Whether Cancel was pressed; the check may be asked from any thread.
    std::function<bool()> cancelCheck() const;
    bool cancelled() const { return cancelled_->load(); }

    QLabel* lblStatus = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // Closing the window is a Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    void cancel();
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace ovrefdb
