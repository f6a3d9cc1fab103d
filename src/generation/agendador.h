#pragma once

#include <functional>

// Where label runs execute. Port runs are serialised anyway (they hold the print
// section for their whole run), so they queue on one thread in request order; runs
// through the print queue share a small pool. A batch of thousands of requests thus
// costs queued records, not thousands of threads.
void agendarExecucao(std::function<void()> execucao, bool usaSpoolImpressora);
