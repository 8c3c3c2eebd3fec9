#pragma once
// The frame of the forms toolkit: a container of controls with a caption in its border, or
// without a border at all (BorderStyle 0), which then only groups its controls (for enabling and
// hiding them together) and draws nothing of its own.
#include <QGroupBox>

namespace platform::forms {

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    bool bordered() const { return bordered_; }
    void setBordered(bool bordered);  // false: no border and no caption shown

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool bordered_ = true;
};

}  // namespace platform::forms
