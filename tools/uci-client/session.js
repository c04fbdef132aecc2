// Drives the engine's UCI mode with the node-uci client library, as a
// program built on a UCI client would: handshake, options, a game played
// move by move on a clock with the whole game resent before every move,
// an infinite analysis stopped by the client, a ponder search turned into
// the engine's own by ponderhit, a mate search, and quit.
//
//   cd tools/uci-client && npm install && node session.js [ENGINE]
//
// Exits with status 1 at the first answer that is wrong or late.
'use strict'
const path = require('path')
const { Engine } = require('node-uci')

const enginePath = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'vadav-talvo'))
const MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/

function check(condition, what) {
  if (!condition) {
    console.error(`FAILED: ${what}`)
    process.exit(1)
  }
  console.log(`ok: ${what}`)
}

// Lines until one matches, with a deadline.
function linesUntil(engine, test, ms, what) {
  return Promise.race([
    engine.getBufferUntil(test),
    new Promise((_, reject) => setTimeout(() => reject(new Error(`no answer within ${ms} ms: ${what}`)), ms)),
  ])
}

async function main() {
  const engine = new Engine(enginePath)

  // 1. Handshake and options.
  await engine.init()
  check(/^Vadav-Talvo/.test(engine.id.name), `id name "${engine.id.name}"`)
  for (const name of ['Hash', 'Clear Hash', 'Ponder', 'Move Overhead']) {
    check(engine.options.has(name), `option ${name} offered`)
  }
  await engine.setoption('Hash', '64')
  await engine.setoption('Move Overhead', '100')
  await engine.setoption('Ponder', 'true')
  await engine.isready()
  await engine.ucinewgame()

  // 2. Thirty half-moves on a 10 s + 0.1 s clock for each side, the whole
  // game resent each time, as a GUI does; the engine plays both sides.
  const clock = { w: 10000, b: 10000 }
  const inc = 100
  const moves = []
  for (let ply = 0; ply < 30; ply++) {
    const side = ply % 2 === 0 ? 'w' : 'b'
    await engine.position('startpos', moves)
    const started = Date.now()
    const result = await engine.go({ wtime: clock.w, btime: clock.b, winc: inc, binc: inc })
    const spent = Date.now() - started
    if (result.bestmove === '0000' || result.bestmove === '(none)') break
    check(MOVE.test(result.bestmove), `ply ${ply + 1}: bestmove ${result.bestmove} in ${spent} ms`)
    check(spent < clock[side], `ply ${ply + 1}: within the ${clock[side]} ms left`)
    check(result.info.length > 0 && result.info[result.info.length - 1].pv, `ply ${ply + 1}: info lines with a pv`)
    clock[side] += inc - spent
    moves.push(result.bestmove)
  }
  console.log(`game: ${moves.join(' ')}`)

  // 3. Infinite analysis: info lines stream until the client stops it.
  await engine.position('startpos', moves)
  const emitter = engine.goInfinite()
  let infos = 0
  let early = false
  emitter.on('data', data => {
    if (data.bestmove) early = true
    else infos++
  })
  await new Promise(resolve => setTimeout(resolve, 1500))
  const stopped = await engine.stop()
  check(!early, 'no bestmove before stop')
  check(infos > 0, `${infos} info lines during the analysis`)
  check(MOVE.test(stopped.bestmove), `bestmove ${stopped.bestmove} after stop`)

  // 4. Ponder: no bestmove until ponderhit, then the clock's budget.
  await engine.position('startpos', ['e2e4', 'e7e5'])
  engine.write('go ponder wtime 20000 btime 20000 winc 0 binc 0')
  await new Promise(resolve => setTimeout(resolve, 700))
  await engine.isready()
  const hit = Date.now()
  engine.write('ponderhit')
  const lines = await linesUntil(engine, line => /^bestmove /.test(line), 5000, 'bestmove after ponderhit')
  const earlier = lines.filter(line => /^bestmove /.test(line)).length
  check(earlier === 1, `one bestmove, after ponderhit, in ${Date.now() - hit} ms`)

  // 5. A mate in one, found and scored as a mate.
  await engine.position('6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1')
  const mate = await engine.go({ mate: 1 })
  check(mate.bestmove === 'a1a8', `mate in one: bestmove ${mate.bestmove}`)
  const last = mate.info[mate.info.length - 1]
  check(last.score && last.score.unit === 'mate' && last.score.value === 1, 'score mate 1')

  // 6. Checkmated: no move to play.
  await engine.position('8/8/8/8/8/6k1/6q1/7K w - - 0 1')
  const none = await engine.go({ depth: 3 })
  check(none.bestmove === '0000', `bestmove ${none.bestmove} when mated`)

  // 7. quit ends the program.
  await engine.quit()
  console.log('session complete')
}

main().catch(error => {
  console.error(`FAILED: ${error.message}`)
  process.exit(1)
})
