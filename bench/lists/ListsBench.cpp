// Outline lookups and outline files.
//
// Shapes of n nodes below the root: flat (all children of the root), deep (chains of up to 10,000
// levels, the deepest a file may nest, side by side) and balanced (ten children per node).
//   NodeAtRows/<shape>/<n>    rows 1..n in order through the list model, per row
//   NodeAtRandom/<shape>/<n>  random rows, per lookup
//   TreeWrite, TreeRead       a 1,000,000-node outline of texts through the file streams
//   CopyBlocks, CopyBytes     the same file copied through the same streams, for the raw rate

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "io/CTvIFile.h"
#include "io/CTvIOFile.h"
#include "io/CTvOStream.h"
#include "io/FileSpec.h"
#include "lists/CStrNode.h"
#include "lists/XList.h"

namespace {

class Model : public XList {
public:
    bool ItemText(int32_t item, CUtilStr* out) override { return NodeAt(item) != nullptr; }
};

enum Shape { kFlat, kDeep, kBalanced };
const char* const kShapeNames[] = {"flat", "deep", "balanced"};

nodeClass* NewNode(bool text, int32_t i) {
    if (!text)
        return new nodeClass;
    auto* s = new CStrNode("node");
    s->AppendNum(i);
    return s;
}

// Fills root with n nodes of the shape. Chains are built from the bottom, so that every link is
// made while the node is still shallow.
void Build(nodeClass* root, Shape shape, int32_t n, bool text) {
    if (shape == kFlat) {
        for (int32_t i = 0; i < n; ++i)
            root->AppendChild(NewNode(text, i));
    } else if (shape == kDeep) {
        constexpr int32_t kChain = 10000;
        for (int32_t made = 0; made < n;) {
            int32_t length = std::min(kChain, n - made);
            nodeClass* top = nullptr;
            for (int32_t i = 0; i < length; ++i) {
                nodeClass* node = NewNode(text, made + i);
                if (top)
                    node->AppendChild(top);
                top = node;
            }
            root->AppendChild(top);
            made += length;
        }
    } else {
        std::vector<nodeClass*> parents{root};
        size_t next = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (parents[next]->mChildCount == 10)
                ++next;
            nodeClass* node = NewNode(text, i);
            parents[next]->AppendChild(node);
            parents.push_back(node);
        }
    }
    root->Count();
}

void NodeAtRows(benchmark::State& state) {
    auto shape = Shape(state.range(0));
    auto n = int32_t(state.range(1));
    Model model;
    Build(&model, shape, n, false);
    for (auto _ : state) {
        for (int32_t row = 1; row <= n; ++row)
            benchmark::DoNotOptimize(model.NodeAt(row));
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetLabel(kShapeNames[shape]);
}

void NodeAtRandom(benchmark::State& state) {
    auto shape = Shape(state.range(0));
    auto n = int32_t(state.range(1));
    Model model;
    Build(&model, shape, n, false);
    std::mt19937 rng(1);
    std::vector<int32_t> rows(1024);
    for (int32_t& r : rows)
        r = 1 + int32_t(rng() % uint32_t(n));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.NodeAt(rows[i]));
        i = (i + 1) % rows.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(kShapeNames[shape]);
}

void ShapeArgs(benchmark::internal::Benchmark* b) {
    for (int shape : {kFlat, kDeep, kBalanced}) {
        for (int64_t n : {1000, 10000, 100000, 1000000})
            b->Args({shape, n});
    }
}

BENCHMARK(NodeAtRows)->Apply(ShapeArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(NodeAtRandom)->Apply(ShapeArgs);

// A temporary folder holding the outline file of a million text nodes, written once.
struct OutlineFile {
    OutlineFile() {
        char pattern[] = "/tmp/lists_bench_XXXXXX";
        dir = mkdtemp(pattern);
        path = dir + "/outline.bin";
        copy = dir + "/copy.bin";
    }
    ~OutlineFile() {
        std::remove(path.c_str());
        std::remove(copy.c_str());
        rmdir(dir.c_str());
    }
    std::string dir, path, copy;
};

OutlineFile& File() {
    static OutlineFile file;
    return file;
}

constexpr int32_t kStreamNodes = 1000000;

int64_t WriteTree(nodeClass& root, const std::string& path) {
    FileSpec spec;
    spec.Set(path.c_str());
    CTvIOFile out(4096);
    out.SetEraseOnOpen(true);
    out.Open(&spec);
    root.Write(&out);
    out.Flush();
    int64_t size = out.Size();
    out.Close();
    if (!out.NoErr())
        std::abort();
    return size;
}

void TreeWrite(benchmark::State& state) {
    nodeClass root;
    Build(&root, kBalanced, kStreamNodes, true);
    int64_t size = 0;
    for (auto _ : state)
        size = WriteTree(root, File().path);
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * kStreamNodes);
}

void TreeRead(benchmark::State& state) {
    {
        nodeClass root;
        Build(&root, kBalanced, kStreamNodes, true);
        WriteTree(root, File().path);
    }
    RegisterStandardNodeTypes();
    int64_t size = 0;
    for (auto _ : state) {
        FileSpec spec;
        spec.Set(File().path.c_str());
        CTvIFile in(4096);
        in.Open(&spec);
        size = in.Size();
        nodeClass root;
        root.Read(&in);
        if (!in.NoErr() || root.Count() != kStreamNodes)
            std::abort();
        state.PauseTiming();
        root.DeleteChildren();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * kStreamNodes);
}

// The file copied through the same streams: in 64 KB blocks, and byte by byte.
void Copy(benchmark::State& state, bool blocks) {
    {
        nodeClass root;
        Build(&root, kBalanced, kStreamNodes, true);
        WriteTree(root, File().path);
    }
    int64_t size = 0;
    std::vector<char> block(65536);
    for (auto _ : state) {
        FileSpec from, to;
        from.Set(File().path.c_str());
        to.Set(File().copy.c_str());
        CTvIFile in(4096);
        in.Open(&from);
        size = in.Size();
        CTvIOFile out(4096);
        out.SetEraseOnOpen(true);
        out.Open(&to);
        for (int64_t done = 0; done < size;) {
            if (blocks) {
                auto n = uint32_t(std::min<int64_t>(int64_t(block.size()), size - done));
                in.GetBytes(block.data(), n);
                out.PutBlock(block.data(), int32_t(n));
                done += n;
            } else {
                out.PutByte(in.GetByte());
                ++done;
            }
        }
        out.Flush();
        out.Close();
        if (!in.NoErr() || !out.NoErr())
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void CopyBlocks(benchmark::State& state) {
    Copy(state, true);
}
void CopyBytes(benchmark::State& state) {
    Copy(state, false);
}

// The same outline into a memory stream: the cost of the records without the file.
void TreeWriteMemory(benchmark::State& state) {
    nodeClass root;
    Build(&root, kBalanced, kStreamNodes, true);
    int64_t size = 0;
    for (auto _ : state) {
        CTvOStream out;
        root.Write(&out);
        size = out.GetOutBuf()->Length();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.SetItemsProcessed(state.iterations() * kStreamNodes);
}

BENCHMARK(TreeWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeWriteMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(TreeRead)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
