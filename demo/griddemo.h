#pragma once
// The grid list control's demonstration window ("Grid demo").

#include <QWidget>
#include <memory>

std::unique_ptr<QWidget> CreateGridDemoWindow();
