# Draws levels.png from levels.dat: cd to this folder and run gnuplot levels.gp
set terminal pngcairo noenhanced size 900,600
set output 'levels.png'
set title 'Skill Level against Stockfish UCI_Elo, 10+0.1'
set xlabel 'Skill Level'
set ylabel 'Elo (Stockfish UCI_Elo scale)'
set xrange [-1:21]
set yrange [748:2630]
set xtics (0, 3, 6, 9, 12, 15, 18, 19, 20)
set grid ytics lc rgb '#dddddd'
set ytics nomirror
set key top left box opaque
set link y2
set y2label 'Stockfish UCI_Elo played'
set y2tics ('1350' 1350, '1700' 1700, '2100' 2100, '2500' 2500)
set arrow from graph 0, first 1350 to graph 1, first 1350 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1700 to graph 1, first 1700 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 2100 to graph 1, first 2100 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 2500 to graph 1, first 2500 nohead dt 2 lc rgb '#808080'
plot 'levels.dat' index 0 using 1:2:3:4 with yerrorbars pt 7 ps 1.2 lc rgb '#1f5fa8' title 'measured Elo, 95% interval', \
     'levels.dat' index 0 using 1:2 with lines lc rgb '#1f5fa8' notitle, \
     'levels.dat' index 1 using 1:2 with points pt 11 ps 1.6 lc rgb '#b03030' title 'upper bound (lost every game)'
