#pragma once

#include <QByteArray>
#include <vector>

#include "labels/etiqueta.h"

// Hands `requests` copies of a request, box numbers "0", "1", …, to the label workers at once,
// addressed to a fresh TCP printer on 127.0.0.1; waits for the workers and returns what the
// printer received, one entry per connection, in arrival order.
std::vector<QByteArray> printThroughTcp(TEtiqueta e, int requests);
