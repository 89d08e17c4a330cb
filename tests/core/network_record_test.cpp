/*
 * Builds small containers while a NetworkRecord takes notes, then checks what it holds: the links
 * made, the points left unlinked, links that reach into a child container, and the graph text
 * drawn from it. Most cases go through problemsOf(), which opens a NetworkRecording, builds the
 * container inside it and asks for the problems after the recording has closed. Some expectations
 * name source places, which two constants derive from __LINE__, so lines moved inside the
 * constructors change them.
 */
#include "core/network_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/do_data.h"
#include "core/hub.h"
#include "core/multi.h"
#include "core/network_dot.h"

namespace lotrix {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// take() does nothing and nothing here fires onTaken: the class offers one input to link and one
// event that stays unlinked, which counts as a problem unless the container calls markOptional()
// for it.
class Sink : NonCopyable {
 public:
  Input doTake = input<&Sink::take>(this, "doTake");
  Event onTaken{"onTaken"};

 private:
  void take(TData&) {}
};

// A container of one input and one output: input 0 through a hub to the
// output and to a sink. `wiring` leaves out what a case needs unlinked.
struct Wiring {
  bool hubToOutput = true;
  bool sinkDeclaredOptional = true;
};

class TClassSmall : public TClassMultiBase {
 public:
  explicit TClassSmall(Wiring wiring = {}) : TClassMultiBase(edit) {
    nameElements({{hub, "hub"}, {sink, "sink"}});
    if (wiring.sinkDeclaredOptional) markOptional(sink.onTaken);
    connect(edit.in(0), hub.doEvent);
    if (wiring.hubToOutput) connect(hub.out(0), edit.out(0));
    connect(hub.out(1), sink.doTake);
  }
  // The constructor stands seven lines up, and the error text gives it as the build site. The dot
  // test counts five lines on from there to the link of hub.out(1), so a line added in between
  // shifts both.
  static constexpr int kBuiltAt = __LINE__ - 7;

  THIEditMulti edit{1, 1, 0};
  THIHub hub{2};
  Sink sink;
};

// Holds a small container and links its points; `reachInside` links an
// element inside the child past its edge.
class TClassOuter : public TClassMultiBase {
 public:
  explicit TClassOuter(bool reachInside = false) : TClassMultiBase(edit) {
    nameElements({{source, "source"}, {small, "small"}, {sink, "sink"}});
    markOptional(sink.onTaken);
    connect(source.onEventData, small.in(0));
    if (reachInside) {
      connect(small.out(0), small.inner().sink.doTake);
    } else {
      connect(small.out(0), sink.doTake);
    }
    markOptional(source.dataData);
  }
  // Six lines up is the connect() of the reachInside branch; five before that is this constructor,
  // which the dot test expects in the cluster's label.
  static constexpr int kReachLine = __LINE__ - 6;

  THIEditMulti edit{0, 0, 0};
  THIDoData source{TData(1)};
  THIMultiElement<TClassSmall> small;
  Sink sink;
};

template <class Container, class... Args>
std::vector<std::string> problemsOf(NetworkRecord& record, Args... args) {
  // Declared outside the recording's block so that the container is still alive when problems()
  // runs. It is destroyed on return, so a caller that reads links or names afterwards has the
  // record alone to rely on.
  std::unique_ptr<Container> built;
  {
    NetworkRecording recording(record);
    built = buildContainer<Container>(args...);
  }
  return record.problems();
}

std::string here(int line) { return "network_record_test.cpp:" + std::to_string(line); }

// Links stand in the order their connect() calls ran. The member `small` is built before the body
// of TClassOuter's constructor, so its three links precede the outer two. The child's edge is
// edit.in(0) from inside and small.in(0) from outside.
TEST(NetworkRecord, ACompleteNetworkHasNoProblemsAndRecordsEachLinkOnceWithItsContainer) {
  NetworkRecord record;
  EXPECT_THAT(problemsOf<TClassOuter>(record), IsEmpty());
  std::vector<std::string> links;
  for (const NetworkRecord::LinkEntry& link : record.links()) {
    links.push_back(record.scopeName(link.scope) + ": " + record.nameOf(link.from) + " -> " +
                    record.nameOf(link.to));
  }
  EXPECT_THAT(links, ElementsAre("TClassSmall: edit.in(0) -> hub.doEvent",
                                 "TClassSmall: hub.out(0) -> edit.out(0)",
                                 "TClassSmall: hub.out(1) -> sink.doTake",
                                 "TClassOuter: source.onEventData -> small.in(0)",
                                 "TClassOuter: small.out(0) -> sink.doTake"));
  EXPECT_THAT(record.links()[0].site.file_name(), HasSubstr("network_record_test.cpp"));
}

TEST(NetworkRecord, AnUnlinkedRequiredPointStopsNamingThePointItsContainerAndTheBuildSite) {
  NetworkRecord record;
  // The hub's output 0 is left unlinked; so is the container's output, whose
  // inner edge nothing feeds; the sink's event is not declared optional.
  problemsOf<TClassSmall>(record, Wiring{.hubToOutput = false, .sinkDeclaredOptional = false});
  try {
    record.requireComplete();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    const std::string built = "of TClassSmall (built at " + here(TClassSmall::kBuiltAt);
    EXPECT_THAT(e.what(), AllOf(HasSubstr("event point hub.out(0) " + built),
                                HasSubstr("input edit.out(0) " + built),
                                HasSubstr("event point sink.onTaken " + built),
                                HasSubstr("is not linked")));
  }
  // The three points named above and no more: the outer side of this container's input has no link
  // either, but that is not counted.
  EXPECT_EQ(record.problems().size(), 3u);
}

TEST(NetworkRecord, ALinkPastAChildContainersEdgeIsAProblem) {
  NetworkRecord record;
  EXPECT_THAT(problemsOf<TClassOuter>(record, true),
              Contains(AllOf(HasSubstr("the link at " + here(TClassOuter::kReachLine)),
                             HasSubstr("of TClassOuter"),
                             HasSubstr("reaches sink.doTake inside TClassSmall"))));
}

TEST(NetworkRecord, AContainerBuiltWithoutAScopeOfItsOwnIsAProblem) {
  NetworkRecord record;
  {
    NetworkRecording recording(record);
    TClassSmall direct;  // neither buildContainer() nor a wrapper
  }
  EXPECT_THAT(record.problems(), Contains(HasSubstr("has no scope of its own")));
}

TEST(NetworkRecord, NothingIsRecordedWithoutARecording) {
  NetworkRecord record;
  {
    NetworkRecording recording(record);
  }
  auto built = buildContainer<TClassOuter>();
  EXPECT_THAT(record.points(), IsEmpty());
  EXPECT_THAT(record.links(), IsEmpty());
  EXPECT_THAT(record.scopes(), IsEmpty());
  // The two recordings overlap, and opening the second while the first is alive must throw.
  EXPECT_THROW(
      {
        NetworkRecording first(record);
        NetworkRecording second(record);
      },
      std::logic_error);
}

TEST(NetworkDot, ContainersAreClustersAndEachLinkOneEdgeWithItsFileAndLine) {
  NetworkRecord record;
  problemsOf<TClassOuter>(record);
  const std::string dot = networkDot(record);
  EXPECT_THAT(dot, AllOf(HasSubstr("digraph network {"), HasSubstr("subgraph cluster_0 {"),
                         HasSubstr("label=\"TClassOuter\\n" + here(TClassOuter::kReachLine - 5)),
                         HasSubstr("subgraph cluster_1 {"),
                         HasSubstr("[label=\"small\\nTHIMultiElement<TClassSmall>\"]"),
                         HasSubstr("[label=\"hub\\nTHIHub\"]"),
                         HasSubstr("label=\"out(1) -> doTake\\n" + here(TClassSmall::kBuiltAt + 5))));
  // TClassOuter gives 5 links and 2 scopes, so the file name must occur 7 times; a link drawn
  // twice would raise the count.
  std::size_t edges = 0;
  for (auto at = dot.find("network_record_test.cpp:"); at != std::string::npos;
       at = dot.find("network_record_test.cpp:", at + 1)) {
    ++edges;
  }
  // One label per link, one per cluster.
  EXPECT_EQ(edges, record.links().size() + record.scopes().size());
  // The wrapper and its container's inner edge, dotted.
  EXPECT_THAT(dot, HasSubstr("[style=dotted, arrowhead=none]"));
}

}  // namespace
}  // namespace lotrix
