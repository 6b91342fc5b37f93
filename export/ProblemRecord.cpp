#include "export/ProblemRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// The nodes read at most: a problem has hundreds, a hostile record no more than this.
constexpr std::size_t kMostNodes = 2'000'000;
constexpr long kLongestProblemLine = 60;
constexpr std::size_t kNodesLooked = 2000;

struct Node {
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

bool IsWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Lower(std::string_view text)
{
    std::string out(text.substr(0, 2000));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The first place `phrase` occurs in `text` as words (not inside a longer word; `left`
// false lets it follow a letter, as "n't correct" does), or npos.
std::size_t FindWords(const std::string& text, std::string_view phrase, bool left = true)
{
    for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
        const std::size_t end = at + phrase.size();
        const bool leftOk = !left || at == 0 || !IsWordByte(static_cast<unsigned char>(text[at - 1]));
        const bool rightOk = end >= text.size() || !IsWordByte(static_cast<unsigned char>(text[end]));
        if (leftOk && rightOk)
            return at;
    }
    return std::string::npos;
}

// Where the text starts after any punctuation and spaces, when `word` is its first word.
std::size_t AtStart(const std::string& text, std::string_view word)
{
    std::size_t i = 0;
    while (i < text.size() && !IsWordByte(static_cast<unsigned char>(text[i])) && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return text.compare(i, word.size(), word) == 0 && (i + word.size() >= text.size() || !IsWordByte(static_cast<unsigned char>(text[i + word.size()])))
               ? i
               : std::string::npos;
}

constexpr std::array<std::string_view, 11> kWrongWords{
    "incorrect", "not correct", "not quite correct", "not entirely correct", "almost correct", "nearly correct",
    "not right", "not quite right", "wrong", "failure", "can do better"};
constexpr std::array<std::string_view, 2> kWrongMore{"not the best", "not good enough"};
// In UTF-8, with no word boundaries: 不正解 正解ではな 正解ではあり 正解じゃ 失敗 間違い 不正确 不正確 错误 錯誤
// 失败 不是正解 不对 不對 오답 실패 정답이 아 정답은 아 정답 아 틀렸 틀린
constexpr std::array<std::string_view, 21> kWrongCjk{
    "\xE4\xB8\x8D\xE6\xAD\xA3\xE8\xA7\xA3", "\xE6\xAD\xA3\xE8\xA7\xA3\xE3\x81\xA7\xE3\x81\xAF\xE3\x81\xAA",
    "\xE6\xAD\xA3\xE8\xA7\xA3\xE3\x81\xA7\xE3\x81\xAF\xE3\x81\x82\xE3\x82\x8A", "\xE6\xAD\xA3\xE8\xA7\xA3\xE3\x81\x98\xE3\x82\x83",
    "\xE5\xA4\xB1\xE6\x95\x97", "\xE9\x96\x93\xE9\x81\x95\xE3\x81\x84", "\xE4\xB8\x8D\xE6\xAD\xA3\xE7\xA1\xAE",
    "\xE4\xB8\x8D\xE6\xAD\xA3\xE7\xA2\xBA", "\xE9\x94\x99\xE8\xAF\xAF", "\xE9\x8C\xAF\xE8\xAA\xA4", "\xE5\xA4\xB1\xE8\xB4\xA5",
    "\xE4\xB8\x8D\xE6\x98\xAF\xE6\xAD\xA3\xE8\xA7\xA3", "\xE4\xB8\x8D\xE5\xAF\xB9", "\xE4\xB8\x8D\xE5\xB0\x8D",
    "\xEC\x98\xA4\xEB\x8B\xB5", "\xEC\x8B\xA4\xED\x8C\xA8", "\xEC\xA0\x95\xEB\x8B\xB5\xEC\x9D\xB4 \xEC\x95\x84",
    "\xEC\xA0\x95\xEB\x8B\xB5\xEC\x9D\x80 \xEC\x95\x84", "\xEC\xA0\x95\xEB\x8B\xB5 \xEC\x95\x84", "\xED\x8B\x80\xEB\xA0\xB8",
    "\xED\x8B\x80\xEB\xA6\xB0"};
// 正解 正确 正確 成功 정답 성공
constexpr std::array<std::string_view, 6> kRightCjk{
    "\xE6\xAD\xA3\xE8\xA7\xA3", "\xE6\xAD\xA3\xE7\xA1\xAE", "\xE6\xAD\xA3\xE7\xA2\xBA", "\xE6\x88\x90\xE5\x8A\x9F",
    "\xEC\xA0\x95\xEB\x8B\xB5", "\xEC\x84\xB1\xEA\xB3\xB5"};

bool HasRightToken(std::string_view comment)
{
    for (std::size_t at = comment.find("RIGHT"); at != std::string_view::npos; at = comment.find("RIGHT", at + 1)) {
        const auto word = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
        if ((at == 0 || !word(comment[at - 1])) && (at + 5 >= comment.size() || !word(comment[at + 5])))
            return true;
    }
    return false;
}

// Whether a root comment or title says whose turn it is: "Black to play", 黒先, 흑선, 黑先...
bool SaysToPlay(std::string_view text)
{
    const std::string lower = Lower(text.substr(0, 4000));
    for (std::string_view side : {"black to ", "white to "})
        for (std::string_view verb : {"play", "move", "live", "kill", "win", "capture", "connect", "save"})
            if (FindWords(lower, std::string(side) + std::string(verb)) != std::string::npos)
                return true;
    // 黒先 白先 黑先 흑선 백선
    for (std::string_view s : {"\xE9\xBB\x92\xE5\x85\x88", "\xE7\x99\xBD\xE5\x85\x88", "\xE9\xBB\x91\xE5\x85\x88",
                               "\xED\x9D\x91\xEC\x84\xA0", "\xEB\xB0\xB1\xEC\x84\xA0"})
        if (lower.find(s) != std::string::npos)
            return true;
    return false;
}

// The game tree's nodes from the record's raw bytes (the first game only).
class TreeReader {
public:
    TreeReader(std::string_view text, std::size_t most) : text_(text), most_(most) {}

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
                if (open.empty() && !nodes_.empty())
                    break; // the second game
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
                if (!inNode) {
                    current = Start(current);
                    inNode = true;
                }
                name.clear();
                while (i < length && ((text_[i] >= 'A' && text_[i] <= 'Z') || (text_[i] >= 'a' && text_[i] <= 'z'))) {
                    if (text_[i] <= 'Z')
                        name += text_[i];
                    ++i;
                }
            } else if (c == '[' && !open.empty()) {
                std::size_t j = i + 1;
                while (j < length && text_[j] != ']')
                    j += text_[j] == '\\' ? 2 : 1;
                j = std::min(j, length);
                if (inNode && current >= 0)
                    Add(nodes_[static_cast<std::size_t>(current)], name, text_.substr(i + 1, j - i - 1), root, current == 0);
                i = j + 1;
            } else {
                ++i;
            }
        }
        return std::move(nodes_);
    }

private:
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
            if (isRoot)
                (name == "AB" ? root.black : name == "AW" ? root.white : node.setup) = true;
        }
        else if (name == "C" && node.comment.empty())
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
    if (HasRightToken(node.comment))
        return {'r', kMarkedByToken};
    if (node.wv)
        return {'w', kMarkedWrongLines};
    if (const char v = CommentVerdict(node.comment))
        return {v, kMarkedByComment};
    if (node.move != 0) {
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
    if (!Trim(root.gm).empty() && Trim(root.gm) != "1")
        return false;
    const bool handicap = !Trim(root.ha).empty() && Trim(root.ha) != "0" && Trim(root.ha) != "1";
    if (SaysToPlay(nodes[0].comment) || SaysToPlay(root.gn))
        return true;
    if (!Trim(root.pl).empty() && !handicap)
        return true;
    int moveChildren = 0;
    for (int c : NextNodes(nodes, 0))
        moveChildren += nodes[static_cast<std::size_t>(c)].move != 0;
    if (nodes[0].move == 0 && moveChildren > 1)
        return true;
    long depth = 0;
    for (int id = 0; id >= 0 && depth < kLongestProblemLine; id = nodes[static_cast<std::size_t>(id)].first)
        depth += nodes[static_cast<std::size_t>(id)].move != 0;
    if (depth >= kLongestProblemLine)
        return false;
    for (std::size_t i = 1; i < std::min(nodes.size(), kNodesLooked); ++i) {
        const Node& node = nodes[i];
        if (node.wv || HasRightToken(node.comment) || (node.first < 0 && CommentVerdict(node.comment) != 0))
            return true;
    }
    // Set-up stones of both colours and a short main line, never a handicap.
    return !handicap && root.black && root.white;
}

} // namespace

char CommentVerdict(std::string_view comment)
{
    if (comment.empty())
        return 0;
    const std::string text = Lower(comment);
    std::size_t wrong = std::string::npos, right = std::string::npos;
    const auto earliest = [](std::size_t& best, std::size_t at) { best = std::min(best, at); };
    for (std::string_view w : kWrongWords)
        earliest(wrong, FindWords(text, w));
    for (std::string_view w : kWrongMore)
        earliest(wrong, FindWords(text, w));
    earliest(wrong, FindWords(text, "n't correct", false));
    earliest(wrong, FindWords(text, "n't right", false));
    for (std::string_view w : {"fail", "failed", "fails"})
        earliest(wrong, AtStart(text, w));
    for (std::string_view w : kWrongCjk)
        earliest(wrong, text.find(w));
    earliest(right, FindWords(text, "correct"));
    earliest(right, AtStart(text, "right"));
    for (std::string_view w : {"that's right", "is right", "also right", "all right", "well done", "success"})
        earliest(right, FindWords(text, w));
    for (std::string_view w : kRightCjk)
        earliest(right, text.find(w));
    if (right != std::string::npos && (wrong == std::string::npos || right < wrong))
        return 'r';
    return wrong != std::string::npos ? 'w' : 0;
}

ProblemReport ReadProblem(std::string_view record)
{
    Root root;
    const std::vector<Node> nodes = TreeReader(record, kMostNodes).Read(root);
    ProblemReport report;
    if (nodes.empty() || !LooksLikeProblem(nodes, root))
        return report;
    report.problem = true;
    const std::string_view pl = Trim(root.pl);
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
    std::vector<std::array<int, 3>> stack{{0, 0, 1}}; // node, inherited verdict, on the main line
    while (!stack.empty()) {
        auto [id, verdict, main] = stack.back();
        stack.pop_back();
        const Node& node = nodes[static_cast<std::size_t>(id)];
        if (id != 0) {
            if (const auto [v, how] = MarkOf(node, solver); v != 0) {
                verdict = v;
                report.marks |= how;
                (v == 'r' ? anyRight : anyWrong) = true;
            }
        }
        const std::vector<int> next = NextNodes(nodes, id);
        if (next.empty())
            ends.push_back({static_cast<char>(verdict), main != 0});
        for (auto c = next.rbegin(); c != next.rend(); ++c)
            stack.push_back({*c, verdict, main != 0 && *c == node.first ? 1 : 0});
    }
    const bool onlyWrongLines = !anyRight && report.marks == kMarkedWrongLines;
    if (!anyRight && !anyWrong)
        report.marks |= kMainLineIsAnswer;
    report.ends = static_cast<long>(ends.size());
    for (const End& end : ends) {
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
    const std::vector<Node> nodes = TreeReader(record, kNodesLooked).Read(root);
    return !nodes.empty() && LooksLikeProblem(nodes, root);
}

std::string ProblemNote(const ProblemReport& report)
{
    if (!report.problem)
        return {};
    if (report.marks & kMainLineIsAnswer)
        return "a problem with no line marked right: its main line is taken as the answer";
    static constexpr std::array<std::pair<unsigned, std::string_view>, 5> kNames{{
        {kMarkedByToken, "RIGHT in comments"}, {kMarkedByComment, "comments"}, {kMarkedByMove, "good and bad moves (TE, BM)"},
        {kMarkedByPosition, "good for Black or White (GB, GW)"}, {kMarkedWrongLines, "wrong lines marked (WV)"}}};
    std::string found;
    for (const auto& [mark, name] : kNames)
        if (report.marks & mark)
            found += (found.empty() ? "" : ", ") + std::string(name);
    if (report.rightEnds == 0)
        return "a problem with no line marked right (answers read from " + found + ")";
    return "a problem, answers marked by " + found + ": " + std::to_string(report.rightEnds) + " right of " +
           std::to_string(report.ends) + " lines";
}
