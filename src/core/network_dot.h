#pragma once
// The recorded element network as a Graphviz DOT graph (`dot -Tsvg`):
// every container a cluster, nested as they are built; every named element
// a node ("serialPort", THICOM); one edge per link, labelled with its two
// points and the file and line that make it. Data links are dashed and
// point from the source to the element that reads it; a wrapper and the
// inner edge of the container it holds are joined by a dotted line.

#include <string>

#include "network_record.h"

namespace lotrix {

std::string networkDot(const NetworkRecord& record);

}  // namespace lotrix
