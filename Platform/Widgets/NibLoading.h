#pragma once
// Forms built from interface files are finished in one pass after setupUi: every widget that
// needs its final label, title or font from the form takes it in awakeFromNib().

class QWidget;

class NibAwakening {
public:
    virtual ~NibAwakening() = default;
    virtual void awakeFromNib() = 0;
};

namespace NibLoading {
// Calls awakeFromNib() on the form and on every widget below it that implements it, once
// per widget (a widget already finished by an earlier call is left alone).
void awakeFromNib(QWidget *form);
} // namespace NibLoading
