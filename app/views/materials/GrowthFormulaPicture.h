#pragma once
// The picture of one traffic growth formula (linear, exponential or logistic), drawn in the
// widget's rectangle: italic symbols, exponents raised, indexes lowered and the logistic
// quotient as a fraction.
#include <QWidget>

namespace kestravo3 {

class GrowthFormulaPicture : public QWidget {
public:
    // growthFunction: 1 linear, 2 exponential, 3 logistic.
    GrowthFormulaPicture(int growthFunction, QWidget* parent = nullptr);
    int growthFunction() const { return function_; }
    // The formula as plain text ("ADT(t) = 100% · (1 + r)^(t − 1)"), for tests and tooltips.
    QString formulaText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int function_;
};

}  // namespace kestravo3
