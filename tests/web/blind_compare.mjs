// The blind player's game against the native program's run of the same keys: the winner the
// page announced and the world its board table showed at the end must be the native dump's, and
// the player must have placed, attacked and moved troops at least once each.
//
//   node tests/web/blind_compare.mjs REPORT DUMP KEYS
//
// REPORT: blind_player.mjs's report; DUMP: the native headless dump of KEYS, the keys it pressed.
// Prints one line on what was played; exit status 0 when everything agrees.
import {readFileSync} from 'node:fs';

const [reportFile, dumpFile, keysFile] = process.argv.slice(2);
const report = JSON.parse(readFileSync(reportFile, 'utf8'));
const dump = JSON.parse(readFileSync(dumpFile, 'utf8'));
const keys = readFileSync(keysFile, 'utf8');

const winners = [
  [/^YOU HAVE CONQUERED THE WORLD/, 'human'],
  [/^THE SOVIET BLOCK HAS CONQUERED THE WORLD/, 'sovietBlock'],
  [/^THE COMMON MARKET HAS CONQUERED THE WORLD/, 'commonMarket'],
];
const owners = {'COMMON MARKET': 0, 'YOU': 1, 'SOVIET BLOCK': 2};

const faults = [];
const announced = winners.filter(([pattern]) => report.announcements.some((text) => pattern.test(text)));
const winner = announced.length === 1 ? announced[0][1] : null;
if (winner === null) faults.push(`the announcements name no one winner: ${JSON.stringify(report.announcements)}`);
if (dump.ended !== 'victory') faults.push(`the native run of the keys ended with "${dump.ended}", not a victory`);
else if (winner !== null && dump.winner !== winner) faults.push(`the page announced ${winner}, the native run ${dump.winner}`);

const countries = report.board.map((row) => row.country);
if (JSON.stringify(countries) !== JSON.stringify([...Array(43).keys()].map((index) => index + 1))) {
  faults.push(`the board lists the countries ${countries.join(' ')}, not 1 to 43`);
}
for (const {country, owner, armies} of report.board) {
  const record = dump.world[country];
  if (record === undefined) continue;
  if (owners[owner] !== record.owner || armies !== record.armies) {
    faults.push(`country ${country}: the board shows ${owner} with ${armies}, the native world owner ${record.owner} with ${record.armies}`);
  }
}
for (const act of ['placements', 'attacks', 'moves']) {
  if (!(report[act] >= 1)) faults.push(`the player made no ${act.replace('moves', 'troop moves')}`);
}

faults.forEach((fault) => console.error(`blind play: ${fault}`));
console.log(`blind play: seed ${report.seed}, ${report.cycles} cycles, ${report.announcements.join(' / ')}; ` +
  `${keys.length} keys in ${report.answers} answers (${report.placements} placements, ${report.attacks} attacks, ` +
  `${report.moves} troop moves) in ${Math.round(report.seconds)} s; the native program with the same keys: ` +
  `${dump.ended}, ${dump.winner}; ${faults.length} differences`);
process.exitCode = faults.length === 0 ? 0 : 1;
