"""What the match tools share: the rules of chess (a position, legal moves,
SAN, perft), an engine behind UCI pipes, one game on a real clock, a pool of
workers that plays a list of games, PGN, opening lines and Elo from scores.
Needs python3 and nothing else.
"""
import argparse
import math
import os
import queue
import subprocess
import sys
import threading
import time


START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# Positions with published perft counts, for the rules check: castling,
# en passant, promotions and pins all come up within these depths.
PERFT_CASES = [
    ("start", START_FEN, [20, 400, 8902, 197281]),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", [48, 2039, 97862]),
    ("rook-ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", [14, 191, 2812, 43238]),
    ("promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", [6, 264, 9467]),
    ("discovered-checks", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", [44, 1486, 62379]),
    ("middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", [46, 2079, 89890]),
]

MOVE_CAP = 300      # half-moves, openings included; a game this long is drawn
DEAD_ENGINE = 5.0   # seconds an engine gets to answer stop after its flag fell
PROTOCOL_WAIT = 20  # seconds for uciok and readyok


# ---------------------------------------------------------------------------
# The rules. Squares are 0..63, a1 = 0, b1 = 1, ..., h8 = 63; the board is a
# list of 64 characters, "PNBRQK" for White, "pnbrqk" for Black, "." empty.
# A move is (from, to, promotion), the promotion a lowercase letter or "".

FILES = "abcdefgh"


def squareName(sq):
    return FILES[sq % 8] + str(sq // 8 + 1)


def _steps(deltas):
    table = []
    for sq in range(64):
        f, r = sq % 8, sq // 8
        table.append([(r + dr) * 8 + f + df for df, dr in deltas if 0 <= f + df < 8 and 0 <= r + dr < 8])
    return table


def _rays(directions):
    table = []
    for sq in range(64):
        rays = []
        for df, dr in directions:
            ray, f, r = [], sq % 8 + df, sq // 8 + dr
            while 0 <= f < 8 and 0 <= r < 8:
                ray.append(r * 8 + f)
                f, r = f + df, r + dr
            if ray:
                rays.append(ray)
        table.append(rays)
    return table


KNIGHT_TARGETS = _steps([(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)])
KING_TARGETS = _steps([(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)])
ROOK_RAYS = _rays([(1, 0), (-1, 0), (0, 1), (0, -1)])
BISHOP_RAYS = _rays([(1, 1), (1, -1), (-1, 1), (-1, -1)])
# Where a white pawn must stand to attack a square, and a black pawn.
WHITE_PAWN_ATTACKERS = _steps([(-1, -1), (1, -1)])
BLACK_PAWN_ATTACKERS = _steps([(-1, 1), (1, 1)])
# A move from or to one of these squares takes away the castling rights listed.
CASTLING_SPOILERS = {0: "Q", 4: "KQ", 7: "K", 56: "q", 60: "kq", 63: "k"}
# King's move of a castling -> the rook's move and the squares that must be
# empty and the squares that must not be attacked.
CASTLINGS = {
    (4, 6): ("K", (7, 5), (5, 6), (4, 5, 6)),
    (4, 2): ("Q", (0, 3), (1, 2, 3), (4, 3, 2)),
    (60, 62): ("k", (63, 61), (61, 62), (60, 61, 62)),
    (60, 58): ("q", (56, 59), (57, 58, 59), (60, 59, 58)),
}


class Position:
    """A position with everything the rules need; play() returns a new one."""

    __slots__ = ("board", "white", "castling", "ep", "halfmove", "fullmove")

    def __init__(self, fen=START_FEN):
        fields = fen.split()
        if len(fields) < 4:
            raise ValueError("bad FEN: %s" % fen)
        board = ["."] * 64
        rows = fields[0].split("/")
        if len(rows) != 8:
            raise ValueError("bad FEN: %s" % fen)
        for i, row in enumerate(rows):
            f = 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                else:
                    board[(7 - i) * 8 + f] = c
                    f += 1
        self.board = board
        self.white = fields[1] == "w"
        self.castling = "" if fields[2] == "-" else fields[2]
        self.ep = None if fields[3] == "-" else FILES.index(fields[3][0]) + 8 * (int(fields[3][1]) - 1)
        self.halfmove = int(fields[4]) if len(fields) > 4 else 0
        self.fullmove = int(fields[5]) if len(fields) > 5 else 1

    def copy(self):
        other = Position.__new__(Position)
        other.board = self.board[:]
        other.white, other.castling, other.ep = self.white, self.castling, self.ep
        other.halfmove, other.fullmove = self.halfmove, self.fullmove
        return other

    def mine(self, piece, white):
        return piece != "." and piece.isupper() == white

    def king(self, white):
        return self.board.index("K" if white else "k")

    def attacked(self, sq, byWhite):
        """1 when the side byWhite (True: White) attacks the square, else 0."""
        b = self.board
        pawn, knight, king = ("P", "N", "K") if byWhite else ("p", "n", "k")
        straight, diagonal = ("RQ", "BQ") if byWhite else ("rq", "bq")
        for t in (WHITE_PAWN_ATTACKERS if byWhite else BLACK_PAWN_ATTACKERS)[sq]:
            if b[t] == pawn:
                return 1
        for t in KNIGHT_TARGETS[sq]:
            if b[t] == knight:
                return 1
        for t in KING_TARGETS[sq]:
            if b[t] == king:
                return 1
        for rays, sliders in ((ROOK_RAYS, straight), (BISHOP_RAYS, diagonal)):
            for ray in rays[sq]:
                for t in ray:
                    if b[t] != ".":
                        if b[t] in sliders:
                            return 1
                        break
        return 0

    def inCheck(self):
        return self.attacked(self.king(self.white), not self.white)

    def pseudoMoves(self):
        b, white, moves = self.board, self.white, []
        forward, startRank, lastRank = (8, 1, 7) if white else (-8, 6, 0)
        for sq in range(64):
            p = b[sq]
            if not self.mine(p, white):
                continue
            kind = p.upper()
            if kind == "P":
                targets = []
                to = sq + forward
                if b[to] == ".":
                    targets.append(to)
                    if sq // 8 == startRank and b[to + forward] == ".":
                        moves.append((sq, to + forward, ""))
                for df in (-1, 1):
                    if 0 <= sq % 8 + df < 8:
                        t = to + df
                        if (b[t] != "." and not self.mine(b[t], white)) or t == self.ep:
                            targets.append(t)
                for t in targets:
                    if t // 8 == lastRank:
                        moves.extend((sq, t, promo) for promo in "qrbn")
                    else:
                        moves.append((sq, t, ""))
            elif kind in "NK":
                for t in (KNIGHT_TARGETS if kind == "N" else KING_TARGETS)[sq]:
                    if not self.mine(b[t], white):
                        moves.append((sq, t, ""))
                if kind == "K":
                    for (fr, to), (right, _, empty, safe) in CASTLINGS.items():
                        if (fr == sq and right in self.castling and all(b[e] == "." for e in empty)
                                and not any(self.attacked(s, not white) for s in safe)):
                            moves.append((fr, to, ""))
            else:
                rays = {"B": BISHOP_RAYS[sq], "R": ROOK_RAYS[sq], "Q": BISHOP_RAYS[sq] + ROOK_RAYS[sq]}[kind]
                for ray in rays:
                    for t in ray:
                        if b[t] == ".":
                            moves.append((sq, t, ""))
                        else:
                            if not self.mine(b[t], white):
                                moves.append((sq, t, ""))
                            break
        return moves

    def play(self, m):
        """The position after move m, which must be at least pseudo-legal."""
        fr, to, promo = m
        n = self.copy()
        b = n.board
        piece = b[fr]
        capture = b[to] != "."
        b[to] = (promo.upper() if self.white else promo) if promo else piece
        b[fr] = "."
        if piece in "Pp" and to == self.ep:
            b[to - 8 if self.white else to + 8] = "."
            capture = True
        if piece in "Kk" and (fr, to) in CASTLINGS:
            rookFrom, rookTo = CASTLINGS[(fr, to)][1]
            b[rookTo], b[rookFrom] = b[rookFrom], "."
        for sq in (fr, to):
            for right in CASTLING_SPOILERS.get(sq, ""):
                n.castling = n.castling.replace(right, "")
        n.ep = (fr + to) // 2 if piece in "Pp" and abs(to - fr) == 16 else None
        n.halfmove = 0 if piece in "Pp" or capture else self.halfmove + 1
        n.fullmove = self.fullmove + (0 if self.white else 1)
        n.white = not self.white
        return n

    def legalMoves(self):
        legal = []
        for m in self.pseudoMoves():
            after = self.play(m)
            if not after.attacked(after.king(self.white), not self.white):
                legal.append(m)
        return legal

    def repetitionKey(self):
        # An en passant square counts only when a capture on it is legal.
        ep = self.ep
        if ep is not None and not any(m[1] == ep and self.board[m[0]] in "Pp" for m in self.legalMoves()):
            ep = None
        return ("".join(self.board), self.white, self.castling, ep)

    def lacksMatingMaterial(self, white):
        """1 when the side can never mate, whatever the other side plays."""
        b = self.board
        own = [p.upper() for p in b if self.mine(p, white)]
        if any(k in "PRQ" for k in own):
            return 0
        if "N" in own:
            # A lone knight mates only a king hemmed in by its own pieces;
            # queens can't be made to block.
            others = [p.upper() for p in b if self.mine(p, not white)]
            return int(len(own) <= 2 and all(k in "KQ" for k in others))
        if "B" in own:
            bishops = [sq for sq in range(64) if b[sq] in "Bb"]
            oneColour = len({(sq % 8 + sq // 8) % 2 for sq in bishops}) == 1
            return int(oneColour and not any(p in "PpNn" for p in b))
        return 1

    def san(self, m, legal=None):
        fr, to, promo = m
        b = self.board
        piece = b[fr].upper()
        if piece == "K" and (fr, to) in CASTLINGS:
            text = "O-O" if to > fr else "O-O-O"
        elif piece == "P":
            capture = b[to] != "." or to == self.ep
            text = (FILES[fr % 8] + "x" if capture else "") + squareName(to) + ("=" + promo.upper() if promo else "")
        else:
            legal = legal if legal is not None else self.legalMoves()
            rivals = [o[0] for o in legal if o[1] == to and o[0] != fr and b[o[0]] == b[fr]]
            if not rivals:
                which = ""
            elif all(r % 8 != fr % 8 for r in rivals):
                which = FILES[fr % 8]
            elif all(r // 8 != fr // 8 for r in rivals):
                which = str(fr // 8 + 1)
            else:
                which = squareName(fr)
            text = piece + which + ("x" if b[to] != "." else "") + squareName(to)
        after = self.play(m)
        if after.inCheck():
            text += "#" if not after.legalMoves() else "+"
        return text


def uciText(m):
    return squareName(m[0]) + squareName(m[1]) + m[2]


def perft(pos, depth):
    moves = pos.legalMoves()
    if depth == 1:
        return len(moves)
    return sum(perft(pos.play(m), depth - 1) for m in moves)


def rulesCheck():
    wrong = 0
    for name, fen, counts in PERFT_CASES:
        pos = Position(fen)
        for depth, expected in enumerate(counts, 1):
            got = perft(pos, depth)
            if got != expected:
                wrong += 1
            print("%-18s depth %d  %8d  %s" % (name, depth, got, "ok" if got == expected else "WRONG, published %d" % expected))
            sys.stdout.flush()
    print("rules: %s" % ("ok" if not wrong else "%d wrong counts" % wrong))
    return 1 if wrong else 0


# ---------------------------------------------------------------------------
# The engine behind two pipes.


class EngineGone(Exception):
    """The engine's process ended, or stopped answering a protocol question."""


class EngineHung(EngineGone):
    """The engine gave no bestmove even after stop: its clock has run out, and it must be restarted."""


class Engine:
    """One engine process; a thread stamps each output line with the time it arrived."""

    def __init__(self, path, label):
        self.label = label
        # A session of its own keeps Ctrl-C away from the engines, so an
        # interrupted match doesn't count them as crashed; they still end
        # when their input closes with this process.
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0, start_new_session=True)
        self.lines = queue.Queue()
        self.name = os.path.basename(path)
        self.options = {}  # option name -> the rest of its line: "type spin default 20 min 0 max 20"
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.put((time.monotonic(), raw.decode("latin-1").strip()))
        self.lines.put((time.monotonic(), None))

    def send(self, text):
        try:
            self.proc.stdin.write((text + "\n").encode("latin-1"))
            self.proc.stdin.flush()
        except (OSError, ValueError):
            # ValueError: the pipe was closed on this side, by an interrupt
            raise EngineGone("%s: the process has ended" % self.label)

    def nextLine(self, deadline):
        """(arrival time, line), or (None, None) once the deadline has passed."""
        left = None if deadline == math.inf else max(deadline - time.monotonic(), 0.0)
        try:
            stamp, line = self.lines.get(timeout=left)
        except queue.Empty:
            return None, None
        if line is None:
            self.lines.put((stamp, None))
            raise EngineGone("%s: the process has ended (status %s)" % (self.label, self.proc.wait()))
        return stamp, line

    def await_(self, word, seconds=PROTOCOL_WAIT):
        """The info strings the engine printed before the line `word`."""
        notes = []
        deadline = time.monotonic() + seconds
        while True:
            _, line = self.nextLine(deadline)
            if line is None:
                raise EngineGone("%s: no %s within %d s" % (self.label, word, seconds))
            if line == word:
                return notes
            if line.startswith("info string "):
                notes.append(line[len("info string "):])
            elif line.startswith("id name "):
                self.name = line[len("id name "):]
            elif line.startswith("option name "):
                name, _, rest = line[len("option name "):].partition(" type ")
                self.options[name] = "type " + rest

    def start(self):
        self.send("uci")
        self.await_("uciok")

    def ready(self):
        self.send("isready")
        return self.await_("readyok")

    def setOption(self, name, value=None):
        self.send("setoption name %s" % name + ("" if value is None else " value %s" % value))

    def search(self, position, go, budget=None):
        """Sends position and go; returns (bestmove text, seconds from go to bestmove, last info).

        With a budget in seconds the engine is told to stop once it has used
        it up, and given DEAD_ENGINE seconds more to answer; the seconds
        returned are then above the budget. Without one it may think as long
        as it likes. The last info is the last line with a node count, split
        into words; self.lastScore keeps the last one whose score is exact,
        not a bound."""
        self.send("position " + position)
        started = time.monotonic()
        self.send(go)
        deadline = started + budget if budget is not None else math.inf
        stopped = False
        last = []
        self.lastScore = []
        while True:
            stamp, line = self.nextLine(deadline)
            if line is None:
                if stopped:
                    raise EngineHung("%s: no bestmove %.0f s after stop" % (self.label, DEAD_ENGINE))
                self.send("stop")
                stopped = True
                deadline = time.monotonic() + DEAD_ENGINE
                continue
            words = line.split()
            if words[:1] == ["bestmove"]:
                return (words[1] if len(words) > 1 else ""), stamp - started, last
            if words[:1] == ["info"] and "nodes" in words:
                last = words
                if "score" in words and "lowerbound" not in words and "upperbound" not in words:
                    self.lastScore = words

    def close(self, patience=5):
        try:
            self.send("quit")
            self.proc.stdin.close()
        except (EngineGone, OSError):
            pass
        try:
            self.proc.wait(timeout=patience)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def infoField(words, key):
    """The word after `key` in a split info line, or None."""
    if key in words:
        i = words.index(key)
        if i + 1 < len(words):
            return words[i + 1]
    return None


def spinRange(engine, name):
    """(min, max) of a spin option the engine announced, or None."""
    words = engine.options.get(name, "").split()
    if words[:2] != ["type", "spin"]:
        return None
    try:
        return int(infoField(words, "min")), int(infoField(words, "max"))
    except (TypeError, ValueError):
        return None


def openEngine(path, label):
    engine = Engine(path, label)
    try:
        engine.start()
    except EngineGone:
        engine.close()
        raise
    return engine


# ---------------------------------------------------------------------------
# Openings, time controls and Elo.


def readOpenings(path):
    """The opening lines as lists of UCI moves; each is checked move by move."""
    lines = []
    with open(path) as f:
        for number, text in enumerate(f, 1):
            moves = text.split("#")[0].split()
            if not moves:
                continue
            pos = Position()
            for word in moves:
                legal = {uciText(m): m for m in pos.legalMoves()}
                if word not in legal:
                    raise ValueError("%s:%d: %s is not a legal move there" % (path, number, word))
                pos = pos.play(legal[word])
            lines.append(moves)
    if not lines:
        raise ValueError("%s: no opening lines" % path)
    return lines


def parseTimeControl(text):
    base, _, inc = text.partition("+")
    try:
        base, inc = float(base), float(inc or 0)
    except ValueError:
        raise argparse.ArgumentTypeError("--tc takes BASE+INC in seconds, as 10+0.1")
    if base <= 0 or inc < 0:
        raise argparse.ArgumentTypeError("--tc takes BASE+INC in seconds, as 10+0.1")
    return base, inc


def eloFromScore(score):
    if score <= 0:
        return -math.inf
    if score >= 1:
        return math.inf
    return -400 * math.log10(1 / score - 1)


def eloSummary(wins, draws, losses):
    """(score, Elo, low, high): the 95% interval from the per-game score variance."""
    games = wins + draws + losses
    score = (wins + draws / 2) / games
    variance = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 + losses * score ** 2) / games
    margin = 1.959964 * math.sqrt(variance / games)
    return score, eloFromScore(score), eloFromScore(score - margin), eloFromScore(score + margin)


def signedElo(value):
    if not math.isfinite(value):
        return "+inf" if value > 0 else "-inf"
    return "%+.1f" % (value if round(value, 1) != 0 else 0.0)


# ---------------------------------------------------------------------------
# One game on a real clock, and a pool of workers that plays many.


class Game:
    """One game's record: its moves, how it ended, and whom the ending counts against."""

    def __init__(self, number, openingIndex, opening, whiteLabel, blackLabel):
        self.number, self.openingIndex, self.opening = number, openingIndex, opening
        self.white, self.black = whiteLabel, blackLabel
        self.sans, self.comments = [], []
        self.result, self.how, self.ending = "*", "", ""
        self.fault, self.offender = None, None  # "time", "illegal" or "crash", and its label
        self.restart = None
        self.times = {whiteLabel: [], blackLabel: []}  # seconds each move of the side took, book moves aside

    def end(self, result, how, ending, fault=None, offender=None):
        self.result, self.how, self.ending, self.fault, self.offender = result, how, ending, fault, offender


def colourName(white):
    return "White" if white else "Black"


def playGame(game, engines, base, inc, options=None):
    """Plays one game; engines maps label -> Engine. options maps a label to
    (name, value) pairs that engine is given before the game starts.
    game.restart names the engine that crashed or hung and must be started
    again."""
    pos = Position()
    uci = []
    for word in game.opening:
        legal = pos.legalMoves()
        m = next(m for m in legal if uciText(m) == word)
        game.sans.append(pos.san(m, legal))
        game.comments.append("book" if len(uci) == len(game.opening) - 1 else "")
        pos = pos.play(m)
        uci.append(word)
    seen = {}
    seen[pos.repetitionKey()] = 1
    labels = {True: game.white, False: game.black}
    clock = {True: base, False: base}
    for label in (game.white, game.black):
        try:
            for name, value in (options or {}).get(label, ()):
                engines[label].setOption(name, value)
            engines[label].send("ucinewgame")
            engines[label].ready()
        except EngineGone as gone:
            return crashed(game, label, labels[True] == label, str(gone))
    while True:
        # 1. The position may already be over by the rules.
        legal = pos.legalMoves()
        if not legal:
            if pos.inCheck():
                game.end("0-1" if pos.white else "1-0", "checkmate", "%s mates" % colourName(not pos.white))
            else:
                game.end("1/2-1/2", "stalemate", "Stalemate")
            return
        if pos.lacksMatingMaterial(True) and pos.lacksMatingMaterial(False):
            game.end("1/2-1/2", "dead material", "Neither side can mate")
            return
        if pos.halfmove >= 100:
            game.end("1/2-1/2", "fifty-move rule", "Draw by the fifty-move rule")
            return
        if seen[pos.repetitionKey()] >= 3:
            game.end("1/2-1/2", "threefold repetition", "Draw by threefold repetition")
            return
        if len(uci) >= MOVE_CAP:
            game.end("1/2-1/2", "move cap", "Drawn at %d half-moves" % MOVE_CAP)
            return
        # 2. The side to move thinks on its own clock.
        mover = pos.white
        label = labels[mover]
        go = "go wtime %d btime %d winc %d binc %d" % (
            int(clock[True] * 1000), int(clock[False] * 1000), int(inc * 1000), int(inc * 1000))
        hung = None
        try:
            text, used, _ = engines[label].search("startpos moves " + " ".join(uci) if uci else "startpos", go,
                                                  budget=clock[mover])
        except EngineHung as silent:
            hung, text, used = silent, "", math.inf
            game.restart = label
        except EngineGone as gone:
            return crashed(game, label, mover, str(gone))
        # 3. A flag that falls before the move arrives loses, unless the other
        # side could never mate.
        clock[mover] -= used
        game.times.setdefault(label, []).append(used)
        if clock[mover] < 0:
            over = str(hung) if hung else "%.3f s over" % -clock[mover]
            if pos.lacksMatingMaterial(not mover):
                game.end("1/2-1/2", "time forfeit, no mating material", "%s's flag falls (%s); %s cannot mate"
                         % (colourName(mover), over, colourName(not mover)), "time", label)
            else:
                game.end("0-1" if mover else "1-0", "time forfeit",
                         "%s loses on time (%s)" % (colourName(mover), over), "time", label)
            return
        clock[mover] += inc
        # 4. The move must be legal here.
        m = next((m for m in legal if uciText(m) == text), None)
        if m is None:
            game.end("0-1" if mover else "1-0", "illegal move",
                     "%s plays an illegal move: %s" % (colourName(mover), text or "(nothing)"), "illegal", label)
            return
        game.sans.append(pos.san(m, legal))
        game.comments.append(moveComment(engines[label].lastScore, used))
        pos = pos.play(m)
        uci.append(text)
        key = pos.repetitionKey()
        seen[key] = seen.get(key, 0) + 1


def crashed(game, label, white, why):
    game.end("0-1" if white else "1-0", "crash", "%s's engine fails: %s" % (colourName(white), why), "crash", label)
    game.restart = label


def moveComment(words, used):
    """Score from the mover's side, depth and time, as PGN viewers show them."""
    score = ""
    at = words.index("score") if "score" in words else -1
    if 0 <= at and at + 2 < len(words) and words[at + 2].lstrip("-").isdigit():
        value = int(words[at + 2])
        if words[at + 1] == "cp":
            score = "%+.2f" % (value / 100)
        elif words[at + 1] == "mate":
            score = "+M%d" % value if value > 0 else "-M%d" % -value
    depth = infoField(words, "depth")
    head = "%s/%s " % (score, depth) if score and depth else ""
    return "%s%.3fs" % (head, used)


def playGames(teams, count, playOne, record, restart):
    """Plays games 0 .. count-1 on one worker thread per team; a team is a
    dict label -> Engine that only its worker uses, and each worker takes
    the next game not yet taken. playOne(index, team) plays a game and
    returns it; record(game) runs under a lock as each game ends;
    restart(label) starts a fresh engine in place of one that crashed or
    hung. Ctrl-C drops the games in play. Every engine is closed on return.
    Returns (interrupted, problems); problems say why the games stopped early."""
    lock = threading.Lock()
    upcoming = iter(range(count))
    stop = threading.Event()
    problems = []

    def work(team):
        while not stop.is_set():
            with lock:
                index = next(upcoming, None)
            if index is None:
                return
            game = playOne(index, team)
            with lock:
                if stop.is_set():
                    return
                record(game)
            if game.restart:
                team[game.restart].close(patience=0.5)
                try:
                    team[game.restart] = restart(game.restart)
                except EngineGone as gone:
                    # An engine that can't be started again ends the match.
                    with lock:
                        problems.append(str(gone))
                    stop.set()
                    return

    workers = [threading.Thread(target=work, args=(team,), daemon=True) for team in teams]
    for w in workers:
        w.start()
    interrupted = False
    try:
        while any(w.is_alive() for w in workers):
            for w in workers:
                w.join(0.2)
    except KeyboardInterrupt:
        interrupted = True
        with lock:
            stop.set()
    for team in teams:
        for engine in team.values():
            engine.close()
    return interrupted, problems


def pgnText(game, event, site, tc, date, names):
    tags = [("Event", event), ("Site", site), ("Date", date), ("Round", str(game.number)),
            ("White", names[game.white]), ("Black", names[game.black]), ("Result", game.result), ("TimeControl", tc),
            ("Termination", {"time": "time forfeit", "illegal": "rules infraction",
                             "crash": "abandoned"}.get(game.fault, "adjudication" if game.how == "move cap"
                                                        else "normal")),
            ("PlyCount", str(len(game.sans)))]
    out = ['[%s "%s"]' % (k, v.replace('"', "'")) for k, v in tags]
    words = []
    for i, (san, comment) in enumerate(zip(game.sans, game.comments)):
        if i % 2 == 0:
            words.append("%d." % (i // 2 + 1))
        words.append(san)
        if comment:
            words.append("{%s}" % comment.replace("}", ")"))
    words.append("{%s}" % game.ending.replace("}", ")"))
    words.append(game.result)
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > 79:
            lines.append(line)
            line = w
        else:
            line = (line + " " + w) if line else w
    lines.append(line)
    return "\n".join(out) + "\n\n" + "\n".join(lines) + "\n\n"


def positiveInt(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError("%s is not a positive number" % text)
    return value

