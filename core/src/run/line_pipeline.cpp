/*
 * Runs the pipeline's two stages. Workers first reserve a slot, then read a block of whole lines
 * one at a time under readLock_, compute its lines in parallel, and park it in the ready_ slot for
 * its number. The calling thread takes blocks in number order through Next, hands out their lines,
 * and returns each finished block to spare_ for reuse, which frees a slot for the next read.
 * Errors, overlong lines and the end of the log travel inside blocks, so they surface in Next
 * after every line before them.
 */
#include "run/line_pipeline.h"

#include <algorithm>
#include <new>

#include "reading/line_cutter.h"
#include "reading/line_reader.h"

namespace tally {

LinePipeline::LinePipeline(ByteSource& source, const LineWork& work, const ReferenceLookup& lookup,
                           unsigned workers, std::size_t blockSize, std::size_t maxLineLength)
    : source_(source),
      work_(work),
      lookup_(lookup),
      blockSize_(std::max<std::size_t>(blockSize, 1)),
      blocksInFlight_(2 * std::max(workers, 1u) + 1),
      maxLineLength_(maxLineLength),
      ready_(blocksInFlight_) {
    // The threads start only after every member is initialised, since they use them at once.
    for (unsigned i = 0; i < std::max(workers, 1u); ++i)
        threads_.emplace_back([this] { Work(); });
}

LinePipeline::~LinePipeline() {
    {
        std::lock_guard<std::mutex> hand(handLock_);
        stopping_ = true;
    }
    roomFreed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

std::unique_ptr<LinePipeline::Block> LinePipeline::TakeSpareBlock() {
    // Spare blocks keep their buffers, so reuse avoids growing new ones for each block.
    std::lock_guard<std::mutex> hand(handLock_);
    if (spare_.empty())
        return std::make_unique<Block>();
    std::unique_ptr<Block> block = std::move(spare_.back());
    spare_.pop_back();
    return block;
}

void LinePipeline::Work() {
    LineScratch scratch;
    for (;;) {
        {
            // A block may be read only when there is room for it among the blocks in flight.
            std::unique_lock<std::mutex> hand(handLock_);
            // A slot is reserved before reading, so at most blocksInFlight_ consecutively numbered
            // blocks exist between being read and being taken. That keeps the block numbers in
            // flight apart modulo blocksInFlight_, and each block has its own ready_ slot.
            roomFreed_.wait(hand, [this] { return stopping_ || slotsInUse_ < blocksInFlight_; });
            if (stopping_)
                return;
            ++slotsInUse_;
        }
        std::unique_ptr<Block> block;
        {
            std::lock_guard<std::mutex> reading(readLock_);
            // Once the log has ended, a worker gets no block, gives back its slot and exits.
            if (!readEnded_)
                block = ReadBlock();
        }
        if (!block) {
            std::lock_guard<std::mutex> hand(handLock_);
            --slotsInUse_;
            return;
        }
        // A block whose read failed is passed on as it is; a computing failure turns the block
        // into the last one, with no lines.
        if (!block->error) {
            try {
                ComputeLines(*block, scratch);
            } catch (...) {
                block->lines.clear();
                block->error = std::current_exception();
                block->last = true;
            }
        }
        {
            std::lock_guard<std::mutex> hand(handLock_);
            // The slot is indexed by the block's number modulo blocksInFlight_, which is where
            // Next looks for it.
            ready_[block->number % blocksInFlight_] = std::move(block);
        }
        handed_.notify_all();
    }
}

std::unique_ptr<LinePipeline::Block> LinePipeline::ReadBlock() {
    std::unique_ptr<Block> block = TakeSpareBlock();
    block->number = blocksRead_++;
    block->offset = readOffset_;
    block->error = nullptr;
    block->longLine = Block::LongLine::None;
    block->last = false;
    block->lines.clear();  // a spare block still holds the lines of its last use
    // The block starts with the carried bytes after the previous block's last line end, and carry_
    // is emptied for this block's remainder.
    block->bytes.swap(carry_);
    carry_.clear();
    ByteBuffer& bytes = block->bytes;
    try {
        for (;;) {
            const std::size_t had = bytes.size();
            // Everything held so far is one line without its end (a line and its CR LF may reach
            // the limit plus two).
            if (had > maxLineLength_ + 2 || !bytes.Reserve(had + blockSize_)) {
                block->longLine =
                    had > maxLineLength_ + 2 ? Block::LongLine::TooLong : Block::LongLine::OutOfMemory;
                block->longLineBytes = had;
                bytes.clear();
                block->last = true;
                break;
            }
            // Appends up to blockSize_ fresh bytes after what is already held.
            const std::size_t got = source_.Read(bytes.data() + had, blockSize_);
            bytes.SetSize(had + got);
            if (got == 0) {
                block->last = true;  // what follows the last line end is the last line
                break;
            }
            // The cutter may keep fewer bytes than were read and may end the log before the data
            // ends.
            bytes.SetSize(had + cutter_.Take(bytes.data() + had, got));
            if (cutter_.Ended()) {
                block->last = true;
                break;
            }
            // The block ends with its last line end; the rest starts the next block.
            const char* const fresh = bytes.data() + had;
            const char* const all = bytes.data() + bytes.size();
            // Only the fresh bytes are searched, since the held ones hold no line end.
            const char* const end = LineCutter::PastLastLineEnd(fresh, all);
            if (end > fresh) {
                // The bytes after the last line end move to carry_, and this block keeps whole
                // lines only.
                if (!carry_.Assign(end, all))
                    throw std::bad_alloc();
                bytes.SetSize(static_cast<std::size_t>(end - bytes.data()));
                break;
            }
            // No line end yet: a line longer than the block; read on.
        }
    } catch (...) {
        bytes.clear();
        block->error = std::current_exception();
        block->last = true;
    }
    if (block->last)
        readEnded_ = true;
    // The next block's offset follows the bytes this one kept, so offsets in the log stay exact
    // across blocks.
    readOffset_ += bytes.size();
    return block;
}

void LinePipeline::ComputeLines(Block& block, LineScratch& scratch) {
    block.lines.clear();
    // A spare block's texts are freed or reused here, after its earlier lines have been booked.
    block.texts.Clear();
    const char* const data = block.bytes.data();
    const std::size_t size = block.bytes.size();
    // Every block but the last ends with a line end; what follows the last one in the last block is
    // the last line.
    for (std::size_t begin = 0; begin < size;) {
        const LineCutter::LineEnd found = LineCutter::FindLineEndOfPlainLine(data + begin, data + size);
        const char* const lf = found.lineFeed;
        // A line without a line feed runs to the block's end; this happens only for the last line
        // of the log.
        const std::size_t end = lf ? static_cast<std::size_t>(lf - data) : size;
        const std::size_t next = lf ? end + 1 : size;
        std::string_view text;
        // A stretch with no lone carriage return needs no copy; otherwise a text built in
        // scratch.text is copied into the block's store, since scratch is overwritten by the next
        // line.
        if (found.noLoneReturn) {
            text = PlainLineText(data + begin, end - begin);
        } else {
            text = WithoutCarriageReturns(data + begin, end - begin, scratch.text);
            if (text.data() == scratch.text.data())
                text = block.texts.Keep(text);
        }
        ComputedLine& line = block.lines.emplace_back();
        ComputeLine(text, work_, lookup_, block.texts, scratch, line);
        // The offsets span the line and its line feed. A line starting at 0 in a block at offset
        // 1000 with bytes "ab\r\n" gives 1000 to 1004.
        line.beginOffset = block.offset + begin;
        line.endOffset = block.offset + next;
        begin = next;
    }
}

bool LinePipeline::Next(const ComputedLine*& line) {
    for (;;) {
        // The returned line stays valid until the next call, because the block is recycled only
        // once all its lines are handed out.
        if (current_ && nextLine_ < current_->lines.size()) {
            line = &current_->lines[nextLine_++];
            ++linesHanded_;
            return true;
        }
        if (current_) {
            const bool last = current_->last;
            const std::exception_ptr error = current_->error;
            const Block::LongLine longLine = current_->longLine;
            const std::size_t longLineBytes = current_->longLineBytes;
            {
                std::lock_guard<std::mutex> hand(handLock_);
                // The block goes back to spare_ and its slot is freed before any error is raised,
                // so a waiting worker can go on.
                spare_.push_back(std::move(current_));
                ++blocksTaken_;
                --slotsInUse_;
            }
            roomFreed_.notify_one();
            if (error)
                std::rethrow_exception(error);
            // The failing line is numbered one past the lines handed out, counting from 1.
            if (longLine == Block::LongLine::TooLong)
                ThrowLineTooLong(linesHanded_ + 1, maxLineLength_);
            if (longLine == Block::LongLine::OutOfMemory)
                ThrowOutOfMemory(linesHanded_ + 1, longLineBytes);
            if (last)
                finished_ = true;
        }
        // finished_ stays set, so later calls return false without waiting.
        if (finished_)
            return false;
        std::unique_lock<std::mutex> hand(handLock_);
        // Waits for exactly the next block in number order, however many later blocks are already
        // done.
        std::unique_ptr<Block>& slot = ready_[blocksTaken_ % blocksInFlight_];
        handed_.wait(hand, [&slot] { return slot != nullptr; });
        current_ = std::move(slot);
        nextLine_ = 0;
    }
}

}  // namespace tally
