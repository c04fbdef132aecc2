// Plays the part of a UCI GUI against an engine through the node-uci client
// library, one step after another, and checks every answer: the handshake,
// options, new game, positions with move lists, go with movetime, depth,
// nodes and clocks, go infinite with isready and stop, and quit. A move is
// checked against the rules of the position it was asked for.
//
//   node session.mjs [--timeout SECONDS] [--verbose] ENGINE
//
// Prints one line a step; --verbose prints every line exchanged as well.
// Exit status: 0 when every step passed, 1 on a protocol failure or a
// timeout (the lines exchanged last are printed then), 2 on a usage error.
import { performance } from 'node:perf_hooks';
import uci from 'node-uci';
import { Chess } from 'chess.js';

const { Engine } = uci;

function usage(message) {
  if (message) console.error(`uci-client-session: ${message}`);
  console.error('usage: uci-client-session [--timeout SECONDS] [--verbose] ENGINE');
  process.exit(2);
}

let timeoutMs = 10000;
let verbose = false;
let enginePath = null;
const args = process.argv.slice(2);
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--timeout') {
    const seconds = Number(args[++i]);
    if (!(seconds > 0)) usage('--timeout takes a positive number of seconds');
    timeoutMs = seconds * 1000;
  } else if (args[i] === '--verbose') {
    verbose = true;
  } else if (args[i].startsWith('-')) {
    usage(`unknown option ${args[i]}`);
  } else if (enginePath === null) {
    enginePath = args[i];
  } else {
    usage('name one engine');
  }
}
if (enginePath === null) usage('name the engine to drive');

// Every line both ways, with the time since the start, for --verbose and for
// the report of a failure.
const began = performance.now();
const transcript = [];
const lineWaiters = [];
function note(direction, line) {
  const entry = `${String(Math.round(performance.now() - began)).padStart(6)} ms ${direction} ${line}`;
  transcript.push(entry);
  if (verbose) console.log(`     ${entry}`);
}
function watchOutput(proc) {
  let backlog = '';
  proc.stdout.on('data', (chunk) => {
    backlog += chunk;
    let end;
    while ((end = backlog.indexOf('\n')) >= 0) {
      const line = backlog.slice(0, end).replace(/\r$/, '');
      backlog = backlog.slice(end + 1);
      note('<', line);
      for (const waiter of [...lineWaiters]) waiter(line);
    }
  });
}

// Resolves when the engine prints a line that passes the test.
function nextLine(test) {
  return new Promise((resolve) => {
    const waiter = (line) => {
      if (!test(line)) return;
      lineWaiters.splice(lineWaiters.indexOf(waiter), 1);
      resolve(line);
    };
    lineWaiters.push(waiter);
  });
}

class Failure extends Error {}

// Races an answer against the clock; the library rejects with the exit code
// when the engine goes away, which becomes a failure too.
function within(ms, promise, what) {
  let timer;
  const clock = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Failure(`no answer to ${what} within ${ms} ms`)), ms);
  });
  const answer = Promise.resolve(promise).catch((error) => {
    if (error instanceof Error) throw error;
    throw new Failure(`the engine went away during ${what}`);
  });
  return Promise.race([answer, clock]).finally(() => clearTimeout(timer));
}

function check(condition, message) {
  if (!condition) throw new Failure(message);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const engine = new Engine(enginePath);
const originalWrite = engine.write.bind(engine);
engine.write = (command) => {
  note('>', command);
  originalWrite(command);
};
let exited = null;

// The game the session plays: the moves sent so far and the board they give.
const board = new Chess();
const moves = [];
function legalMoves() {
  return new Set(board.moves({ verbose: true }).map((m) => m.lan));
}
function play(lan) {
  board.move({ from: lan.slice(0, 2), to: lan.slice(2, 4), promotion: lan[4] });
  moves.push(lan);
}

// Checks a search's answer against the position it was asked for.
function checkAnswer(result, what) {
  check(typeof result.bestmove === 'string', `${what}: no bestmove line`);
  check(legalMoves().has(result.bestmove), `${what}: bestmove ${result.bestmove} is not legal after "${moves.join(' ')}"`);
  if (result.ponder) {
    const after = new Chess(board.fen());
    after.move({ from: result.bestmove.slice(0, 2), to: result.bestmove.slice(2, 4), promotion: result.bestmove[4] });
    const replies = new Set(after.moves({ verbose: true }).map((m) => m.lan));
    check(replies.has(result.ponder), `${what}: ponder move ${result.ponder} is not legal after ${result.bestmove}`);
  }
  const depths = result.info.filter((i) => i.depth !== undefined).map((i) => i.depth);
  const counted = result.info.filter((i) => i.nodes !== undefined);
  return {
    depth: depths.length ? Math.max(...depths) : null,
    nodes: counted.length ? counted[counted.length - 1].nodes : null,
  };
}

async function go(options, limitMs, what) {
  const start = performance.now();
  const result = await within(limitMs, engine.go(options), what);
  const elapsed = Math.round(performance.now() - start);
  return { result, elapsed, ...checkAnswer(result, what) };
}

const describe = (r) =>
  `bestmove ${r.result.bestmove}${r.result.ponder ? ` ponder ${r.result.ponder}` : ''} after ${r.elapsed} ms` +
  (r.depth !== null ? `, depth ${r.depth}` : '') +
  (r.nodes !== null ? `, ${r.nodes} nodes` : '');

const steps = [
  ['handshake', async () => {
    const init = engine.init();
    watchOutput(engine.proc);
    engine.proc.on('exit', (code, signal) => {
      exited = { code, signal };
    });
    await within(timeoutMs, init, 'uci');
    const said = transcript.map((l) => l.replace(/^.*? ms < /, ''));
    const name = said.find((l) => /^id name \S/.test(l));
    check(name, 'no "id name" line before uciok');
    const declared = said.filter((l) => l.startsWith('option name ')).map((l) => l.replace(/^option name (.+?) type .*$/, '$1'));
    for (const wanted of ['Hash', 'Move Overhead']) {
      check(declared.some((n) => n.toLowerCase() === wanted.toLowerCase()), `no option "${wanted}" declared`);
    }
    return `${name.slice(8)}; options: ${declared.join(', ')}`;
  }],
  ['setoption Hash, Move Overhead', async () => {
    await within(timeoutMs, engine.setoption('Hash', 16), 'setoption Hash and isready');
    await within(timeoutMs, engine.setoption('Move Overhead', 30), 'setoption Move Overhead and isready');
    return 'readyok after each';
  }],
  ['isready', async () => {
    await within(timeoutMs, engine.isready(), 'isready');
    return 'readyok';
  }],
  ['ucinewgame', async () => {
    await within(timeoutMs, engine.ucinewgame(), 'ucinewgame and isready');
    return 'readyok';
  }],
  ['position startpos moves', async () => {
    for (const m of ['e2e4', 'e7e5', 'g1f3', 'b8c6']) play(m);
    await within(timeoutMs, engine.position('startpos', moves), 'position and isready');
    return moves.join(' ');
  }],
  ['go movetime 500', async () => {
    const r = await go({ movetime: 500 }, 500 + timeoutMs, 'go movetime 500');
    check(r.elapsed >= 250, `answered after ${r.elapsed} ms, less than half the 500 ms asked for`);
    check(r.elapsed <= 1500, `answered after ${r.elapsed} ms, a second later than the 500 ms asked for`);
    return describe(r);
  }],
  ['go depth 4', async () => {
    const r = await go({ depth: 4 }, timeoutMs, 'go depth 4');
    check(r.depth === 4, `deepest info depth ${r.depth}, asked for 4`);
    return describe(r);
  }],
  ['go nodes 20000', async () => {
    const r = await go({ nodes: 20000 }, timeoutMs, 'go nodes 20000');
    check(r.nodes !== null, 'no info line with a node count');
    check(r.nodes <= 30000, `searched ${r.nodes} nodes, asked for 20000`);
    return describe(r);
  }],
  ['go wtime btime winc binc, four plies', async () => {
    const clock = { w: 10000, b: 10000 };
    const lines = [];
    for (let ply = 0; ply < 4; ply++) {
      const side = board.turn();
      const what = `go wtime ${clock.w} btime ${clock.b} winc 100 binc 100`;
      const r = await go({ wtime: clock.w, btime: clock.b, winc: 100, binc: 100 }, clock[side] + timeoutMs, what);
      check(r.elapsed < clock[side], `${what}: answered after ${r.elapsed} ms, past the ${clock[side]} ms on its clock`);
      clock[side] += 100 - r.elapsed;
      lines.push(`${r.result.bestmove} ${r.elapsed} ms`);
      play(r.result.bestmove);
      await within(timeoutMs, engine.position('startpos', moves), 'position and isready');
    }
    return lines.join(', ');
  }],
  ['go infinite, isready, stop', async () => {
    let early = null;
    nextLine((l) => l.startsWith('bestmove')).then((l) => {
      early ??= l;
    });
    const emitter = engine.goInfinite({});
    emitter.on('data', () => {});
    await sleep(1500);
    check(early === null, `"${early}" before any stop`);
    const ready = nextLine((l) => l === 'readyok');
    const asked = performance.now();
    originalWrite('isready');
    note('>', 'isready');
    await within(timeoutMs, ready, 'isready during the search');
    const readyMs = Math.round(performance.now() - asked);
    check(early === null, `"${early}" after isready, before any stop`);
    const stopped = performance.now();
    const result = await within(timeoutMs, engine.stop(), 'stop');
    const stopMs = Math.round(performance.now() - stopped);
    const r = { result, elapsed: stopMs, ...checkAnswer(result, 'stop') };
    return `readyok after ${readyMs} ms while searching; ${describe(r)} (from stop)`;
  }],
  ['quit', async () => {
    const proc = engine.proc;
    await within(timeoutMs, engine.quit(), 'quit');
    exited = { code: proc.exitCode, signal: proc.signalCode };
    check(exited.code === 0, `exited with ${exited.signal ? `signal ${exited.signal}` : `status ${exited.code}`}`);
    return 'exited with status 0';
  }],
];

let passed = 0;
for (const [name, run] of steps) {
  try {
    const detail = await run();
    console.log(`ok   ${name}: ${detail}`);
    passed++;
  } catch (error) {
    const reason = error instanceof Failure ? error.message : `${error.stack || error}`;
    const gone = exited ? ` (the engine ${exited.signal ? `died of signal ${exited.signal}` : `exited with status ${exited.code}`})` : '';
    console.log(`FAIL ${name}: ${reason}${gone}`);
    if (!verbose) {
      console.log('     last lines exchanged:');
      for (const line of transcript.slice(-25)) console.log(`     ${line}`);
    }
    if (engine.proc && !exited) engine.proc.kill('SIGKILL');
    console.log(`uci-client-session: ${passed} of ${steps.length} steps passed`);
    process.exit(1);
  }
}
console.log(`uci-client-session: ${passed} of ${steps.length} steps passed`);
process.exit(0);
