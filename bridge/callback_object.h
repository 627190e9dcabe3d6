#pragma once
// The connection object of QtConnect: its one slot calls the program back.

#include <QObject>
#include <cstdint>

#include "bridge/varnel.h"

class CallbackObject : public QObject {
  Q_OBJECT

 public:
  CallbackObject(callback_t callback, uint64_t payload) : callback_(callback), payload_(payload) {}

 public slots:
  // Takes no arguments, so any signal connects to it; they are dropped.
  void Slot() { callback_(payload_); }

 private:
  callback_t callback_;
  uint64_t payload_;
};
