# Draws levels-60+0.6.png from levels-60+0.6.dat: cd to this folder and run gnuplot levels-60+0.6.gp
set terminal pngcairo noenhanced size 900,600
set output 'levels-60+0.6.png'
set title 'Skill Level against Stockfish UCI_Elo, 60+0.6'
set xlabel 'Skill Level'
set ylabel 'Elo (Stockfish UCI_Elo scale)'
set xrange [9:18]
set yrange [1208:2050]
set xtics (10, 11, 12, 13, 14, 15, 16, 17)
set grid ytics lc rgb '#dddddd'
set ytics nomirror
set key top left box opaque
set link y2
set y2label 'Stockfish UCI_Elo played'
set y2tics ('1400' 1400, '1500' 1500, '1550' 1550, '1600' 1600, '1700' 1700, '1750' 1750)
set arrow from graph 0, first 1400 to graph 1, first 1400 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1500 to graph 1, first 1500 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1550 to graph 1, first 1550 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1600 to graph 1, first 1600 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1700 to graph 1, first 1700 nohead dt 2 lc rgb '#808080'
set arrow from graph 0, first 1750 to graph 1, first 1750 nohead dt 2 lc rgb '#808080'
plot 'levels-60+0.6.dat' index 0 using 1:2:3:4 with yerrorbars pt 7 ps 1.2 lc rgb '#1f5fa8' title 'measured Elo, 95% interval', \
     'levels-60+0.6.dat' index 0 using 1:2 with lines lc rgb '#1f5fa8' notitle
