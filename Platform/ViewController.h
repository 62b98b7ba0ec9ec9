#pragma once
// A controller that owns one view, made on first request (the plug-in's editor and options).

class QWidget;

class ViewController {
public:
    virtual ~ViewController() = default;
    virtual QWidget *view() = 0;
};
