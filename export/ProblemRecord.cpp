/*
 * Decides whether an SGF record is a Go problem and how its answer lines are marked. TreeReader
 * turns the first game's raw bytes into a flat vector of nodes linked by index, filling Root with
 * the root's properties on the way. LooksLikeProblem judges from those properties, the first moves
 * and the first nodes' marks. ReadProblem then walks every line with an explicit stack, carrying
 * the nearest MarkOf verdict downward and counting the ends that come out right, and ProblemNote
 * puts that report into words.
 */
#include "export/ProblemRecord.h"

#include "export/ProblemWords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// The nodes read at most: a problem has hundreds, a hostile record no more than this.
constexpr std::size_t kMostNodes = 2'000'000;
// A main line of this many moves or more is taken as a game.
constexpr long kLongestProblemLine = 60;
// How many nodes the quick check reads, and how many it scans for marks.
constexpr std::size_t kNodesLooked = 2000;

struct Node {
    // Indices into the node vector, -1 for none: first and last child, and the next sibling in the
    // text's order.
    int parent = -1, first = -1, next = -1, last = -1;
    signed char move = 0; // 1 black, -1 white
    bool setup = false;   // AB, AW or AE
    bool te = false, bm = false, doubtful = false, wv = false;
    signed char good = 0; // GB 1, GW -1
    std::string_view comment;
};

struct Root {
    std::string_view pl, ha, gm, gn;
    bool black = false, white = false; // set-up stones of each colour
};

// The game tree's nodes from the record's raw bytes (the first game only).
class TreeReader {
public:
    // most caps how many nodes are made; the rest of the text is not read.
    TreeReader(std::string_view text, std::size_t most) : text_(text), most_(most) { }

    std::vector<Node> Read(Root& root)
    {
        std::vector<int> open;
        int current = -1;
        bool inNode = false;
        std::string name;
        std::size_t i = 0;
        const std::size_t length = text_.size();
        while (i < length && nodes_.size() < most_) {
            const char c = text_[i];
            if (c == '(') {
                // A '(' with no variation open, once nodes exist, begins another game at top
                // level.
                if (open.empty() && !nodes_.empty())
                    break; // the second game
                // The node before the variation is saved so that its ')' returns there and the
                // next variation starts again from it.
                open.push_back(current);
                inNode = false;
                ++i;
            } else if (c == ')') {
                if (!open.empty()) {
                    current = open.back();
                    open.pop_back();
                }
                inNode = false;
                ++i;
            } else if (c == ';' && !open.empty()) {
                current = Start(current);
                inNode = true;
                ++i;
            } else if (c >= 'A' && c <= 'Z' && !open.empty()) {
                // A property with no ';' before it still gets a node of its own.
                if (!inNode) {
                    current = Start(current);
                    inNode = true;
                }
                name.clear();
                while (i < length && ((text_[i] >= 'A' && text_[i] <= 'Z') || (text_[i] >= 'a' && text_[i] <= 'z'))) {
                    // Only capitals are kept, so lowercase letters inside a name are dropped.
                    if (text_[i] <= 'Z')
                        name += text_[i];
                    ++i;
                }
            } else if (c == '[' && !open.empty()) {
                std::size_t j = i + 1;
                // A backslash skips the byte after it, so \] does not close the value.
                while (j < length && text_[j] != ']')
                    j += text_[j] == '\\' ? 2 : 1;
                // A backslash as the last byte carries j one past the end; this brings it back.
                j = std::min(j, length);
                // The name stays set after a value, so AB[aa][bb] gives two AB values; a value
                // before any node is dropped.
                if (inNode && current >= 0)
                    Add(nodes_[static_cast<std::size_t>(current)], name, text_.substr(i + 1, j - i - 1), root,
                        current == 0);
                i = j + 1;
            } else {
                ++i;
            }
        }
        return std::move(nodes_);
    }

private:
    // Appends a node and links it after its parent's last child, which last keeps at hand.
    int Start(int parent)
    {
        Node node;
        node.parent = parent;
        const int id = static_cast<int>(nodes_.size());
        nodes_.push_back(node);
        if (parent >= 0) {
            Node& p = nodes_[static_cast<std::size_t>(parent)];
            if (p.first < 0)
                p.first = id;
            else
                nodes_[static_cast<std::size_t>(p.last)].next = id;
            p.last = id;
        }
        return id;
    }

    static void Add(Node& node, const std::string& name, std::string_view value, Root& root, bool isRoot)
    {
        if (name == "B" || name == "W")
            node.move = name == "B" ? 1 : -1;
        else if (name == "AB" || name == "AW" || name == "AE") {
            node.setup = true;
            // On the root, AB and AW record the colours set up; AE sets node.setup again, which is
            // already true.
            if (isRoot)
                (name == "AB" ? root.black : name == "AW" ? root.white : node.setup) = true;
        } else if (name == "C" && node.comment.empty())
            node.comment = value;
        else if (name == "TE")
            node.te = true;
        else if (name == "BM")
            node.bm = true;
        else if (name == "DO")
            node.doubtful = true;
        else if (name == "WV")
            node.wv = true;
        else if (name == "GB" || name == "GW")
            node.good = name == "GB" ? 1 : -1;
        else if (isRoot && name == "PL")
            root.pl = value;
        else if (isRoot && name == "HA")
            root.ha = value;
        else if (isRoot && name == "GM")
            root.gm = value;
        else if (isRoot && name == "GN")
            root.gn = value;
    }

    std::string_view text_;
    std::size_t most_;
    std::vector<Node> nodes_;
};

// The children a line goes on by (as the board page has them): those that play a move,
// add stones or go on; when none does, the first.
std::vector<int> NextNodes(const std::vector<Node>& nodes, int id)
{
    // Example: children that are a bare leaf and a move keep only the move; two bare leaves keep
    // only the first.
    std::vector<int> kept;
    const Node& node = nodes[static_cast<std::size_t>(id)];
    for (int c = node.first; c >= 0; c = nodes[static_cast<std::size_t>(c)].next) {
        const Node& child = nodes[static_cast<std::size_t>(c)];
        if (child.first >= 0 || child.move != 0 || child.setup || node.first == node.last)
            kept.push_back(c);
    }
    if (kept.empty() && node.first >= 0)
        kept.push_back(node.first);
    return kept;
}

std::string_view Trim(std::string_view v)
{
    while (!v.empty() && (v.front() == ' ' || v.front() == '\n' || v.front() == '\r' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\n' || v.back() == '\r' || v.back() == '\t'))
        v.remove_suffix(1);
    return v;
}

// The verdict a node marks its line with for a solver of colour `solver`, and how.
std::pair<char, unsigned> MarkOf(const Node& node, int solver)
{
    // The order sets precedence: RIGHT, then WV, then comment words, then TE, BM and DO, then GB
    // and GW.
    if (HasRightToken(node.comment))
        return {'r', kMarkedByToken};
    if (node.wv)
        return {'w', kMarkedWrongLines};
    if (const char v = CommentVerdict(node.comment))
        return {v, kMarkedByComment};
    if (node.move != 0) {
        // TE on the solver's move is right and on the opponent's wrong; BM or DO marks only the
        // solver's moves.
        const bool mine = node.move == solver;
        if (node.te)
            return {mine ? 'r' : 'w', kMarkedByMove};
        if (mine && (node.bm || node.doubtful))
            return {'w', kMarkedByMove};
    }
    if (node.good != 0)
        return {node.good == solver ? 'r' : 'w', kMarkedByPosition};
    return {0, 0};
}

bool LooksLikeProblem(const std::vector<Node>& nodes, const Root& root)
{
    // A GM other than 1 is not Go; an empty GM is allowed.
    if (!Trim(root.gm).empty() && Trim(root.gm) != "1")
        return false;
    // HA of 0 or 1 is no handicap.
    const bool handicap = !Trim(root.ha).empty() && Trim(root.ha) != "0" && Trim(root.ha) != "1";
    if (SaysToPlay(nodes[0].comment) || SaysToPlay(root.gn))
        return true;
    if (!Trim(root.pl).empty() && !handicap)
        return true;
    // A root without a move that offers more than one move among its next nodes is taken as a
    // problem.
    int moveChildren = 0;
    for (int c : NextNodes(nodes, 0))
        moveChildren += nodes[static_cast<std::size_t>(c)].move != 0;
    if (nodes[0].move == 0 && moveChildren > 1)
        return true;
    long depth = 0;
    // Counts the moves down the first-child chain, stopping at 60, so a long record costs no more.
    for (int id = 0; id >= 0 && depth < kLongestProblemLine; id = nodes[static_cast<std::size_t>(id)].first)
        depth += nodes[static_cast<std::size_t>(id)].move != 0;
    if (depth >= kLongestProblemLine)
        return false;
    // Root excluded; a verdict in a comment counts here only at the end of a line.
    for (std::size_t i = 1; i < std::min(nodes.size(), kNodesLooked); ++i) {
        const Node& node = nodes[i];
        if (node.wv || HasRightToken(node.comment) || (node.first < 0 && CommentVerdict(node.comment) != 0))
            return true;
    }
    // Set-up stones of both colours and a short main line, never a handicap.
    return !handicap && root.black && root.white;
}

} // namespace

ProblemReport ReadProblem(std::string_view record)
{
    Root root;
    const std::vector<Node> nodes = TreeReader(record, kMostNodes).Read(root);
    ProblemReport report;
    if (nodes.empty() || !LooksLikeProblem(nodes, root))
        return report;
    report.problem = true;
    const std::string_view pl = Trim(root.pl);
    // The solver comes from PL, else the colour of the first move in the text's order, else Black.
    int solver = pl == "W" || pl == "w" || pl == "2" ? -1 : pl == "B" || pl == "b" || pl == "1" ? 1 : 0;
    for (std::size_t i = 1; solver == 0 && i < nodes.size(); ++i)
        solver = nodes[i].move;
    if (solver == 0)
        solver = 1;
    // Each end's nearest mark, and whether it lies on the main line.
    struct End {
        char verdict;
        bool main;
    };
    std::vector<End> ends;
    bool anyRight = false, anyWrong = false;
    // Each entry holds a node, the verdict it inherits from above, and 1 when it lies on the main
    // line.
    std::vector<std::array<int, 3>> stack{{0, 0, 1}}; // node, inherited verdict, on the main line
    while (!stack.empty()) {
        auto [id, verdict, main] = stack.back();
        stack.pop_back();
        const Node& node = nodes[static_cast<std::size_t>(id)];
        if (id != 0) {
            // The root's own marks are not read: only the lines below it.
            if (const auto [v, how] = MarkOf(node, solver); v != 0) {
                verdict = v;
                report.marks |= how;
                (v == 'r' ? anyRight : anyWrong) = true;
            }
        }
        const std::vector<int> next = NextNodes(nodes, id);
        if (next.empty())
            ends.push_back({static_cast<char>(verdict), main != 0});
        // Pushed in reverse so the first child is popped first; only a main-line node's first
        // child stays on the main line.
        for (auto c = next.rbegin(); c != next.rend(); ++c)
            stack.push_back({*c, verdict, main != 0 && *c == node.first ? 1 : 0});
    }
    // True when WV was the only kind of mark and nothing was right.
    const bool onlyWrongLines = !anyRight && report.marks == kMarkedWrongLines;
    if (!anyRight && !anyWrong)
        report.marks |= kMainLineIsAnswer;
    report.ends = static_cast<long>(ends.size());
    for (const End& end : ends) {
        // An unmarked end is right only with no right mark anywhere: every one when WV alone
        // marked, else the main line's. Example: only WV, three ends, one under WV: two right.
        const bool right = end.verdict != 0 ? end.verdict == 'r' : !anyRight && (onlyWrongLines || end.main);
        report.rightEnds += right;
    }
    return report;
}

bool LooksLikeProblem(std::string_view record)
{
    // The nodes in the text's order start with the main line, whose first moves and the
    // marks of the first nodes are all that is looked at.
    Root root;
    // Reads at most kNodesLooked nodes, the first ones in the text.
    const std::vector<Node> nodes = TreeReader(record, kNodesLooked).Read(root);
    return !nodes.empty() && LooksLikeProblem(nodes, root);
}

std::string ProblemNote(const ProblemReport& report)
{
    if (!report.problem)
        return {};
    if (report.marks & kMainLineIsAnswer)
        return "a problem with no line marked right: its main line is taken as the answer";
    static constexpr std::array<std::pair<unsigned, std::string_view>, 5> kNames{
        {{kMarkedByToken, "RIGHT in comments"},
         {kMarkedByComment, "comments"},
         {kMarkedByMove, "good and bad moves (TE, BM)"},
         {kMarkedByPosition, "good for Black or White (GB, GW)"},
         {kMarkedWrongLines, "wrong lines marked (WV)"}}};
    std::string found;
    for (const auto& [mark, name] : kNames)
        if (report.marks & mark)
            found += (found.empty() ? "" : ", ") + std::string(name);
    // Every end counted wrong: the note warns instead of giving a count.
    if (report.rightEnds == 0)
        return "a problem with no line marked right (answers read from " + found + ")";
    return "a problem, answers marked by " + found + ": " + std::to_string(report.rightEnds) + " right of " +
           std::to_string(report.ends) + " lines";
}
